// Writes the seed corpus of every harness into <folder>/<harness>/: valid
// inputs made with the project's own writers and the test fixtures' encoders,
// so that fuzzing starts from files the readers take whole.
//   fuzz_seeds <folder> <source folder>
#include <sndfile.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/player/MiniGameRecord.h"
#include "app/player/OptionsCfg.h"
#include "app/player/PrfFile.h"
#include "app/player/Profile.h"
#include "app/player/Progress.h"
#include "app/player/SaveFile.h"
#include "engine/XmlText.h"
#include "platform/image/Image.h"
#include "platform/particles/EffectFile.h"
#include "platform/particles/EffectText.h"
#include "support/AviFixture.h"
#include "support/DxtFixture.h"
#include "support/FuzzArchive.h"
#include "support/LetterMemoryFixtures.h"
#include "support/PngFixture.h"
#include "support/PuzzleFixtures.h"
#include "support/SoundFixtures.h"
#include "support/ZipFixture.h"
#include "xml/GameParams.h"
#include "xml/GardenDesc.h"
#include "xml/GlobalMapAdvanced.h"
#include "xml/GlobalMapDesc.h"
#include "xml/GlobalObject.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"
#include "xml/LaboratoryDesc.h"
#include "xml/Location.h"
#include "xml/MapLevelSprites.h"
#include "xml/Match3Serialize.h"
#include "xml/MemoryCellSave.h"
#include "xml/MiniGameState.h"
#include "xml/MiniGameWordsSerialize.h"
#include "xml/ObjectList.h"
#include "xml/PairStrExVec.h"
#include "xml/PuzzleDesc.h"
#include "xml/SVecStringSerialize.h"
#include "xml/SerializeArrays.h"
#include "xml/SpriteFlower.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// The root of the corpus. main sets it before the first seed is made, and each Put builds its path
// from it. Encoders that can only write to a path also use it for a short-lived file, which is
// read back and removed.
fs::path g_Out;

// Creates the harness folder on demand; create_directories accepts one that is already there. The
// stream truncates, so a second seed with the same harness and name replaces the first, and names
// have to differ within a harness.
void Put(const std::string& harness, const std::string& name, const Bytes& bytes) {
  const fs::path folder = g_Out / harness;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Puts the selector byte, when there is one, in front of the text, which is the layout FuzzSplit
// takes apart again. Selector 8 with the text "<a/>" becomes the five bytes 08 3C 61 2F 3E.
// Without a selector the text is written as it is, for harnesses whose whole input is the file.
void Put(const std::string& harness, const std::string& name, const std::string& text,
         std::optional<uint8_t> selector = std::nullopt) {
  Bytes bytes;
  if (selector) bytes.push_back(*selector);
  bytes.insert(bytes.end(), text.begin(), text.end());
  Put(harness, name, bytes);
}

// A file that is missing or can't be opened gives an empty vector and no error, so a caller that
// adds a selector then writes a seed of that one byte.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Copies by iterator range, so NUL bytes inside binary data survive; building the string from a
// plain pointer would stop at the first one.
std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// The record written by its binding under the root, as a description file.
template <class T>
std::string RecordText(const char* root, const T& record) {
  // Builds the document in the order it is printed: the declaration, then a root element that the
  // type's binding fills from the record. The root's name comes from the caller, as the binding
  // only writes what goes inside it.
  TiXmlDocument document;
  document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  auto* element = new TiXmlElement(root);
  // LinkEndChild takes over the node itself and not a copy, so the document frees it, and the
  // pointer stays good for the binding to fill afterwards.
  document.LinkEndChild(element);
  (void)GetBinding<T>()->WriteXml(element, record, TBindParams{});
  std::unique_ptr<char[]> text;
  (void)XmlDocumentToText(document, text);
  // The characters are copied into the returned string before the buffer is released at the end of
  // the scope.
  return text.get();
}

// Makes one small picture for each format and variant the image harness reads. Where no encoder is
// at hand, the header fields are written by hand at their fixed offsets, and the sizes below have
// to agree with the width, height and bit depth stored there.
void Images() {
  const std::vector<uint32_t> picture = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu,
                                         0xFF102030u, 0xFFFFFFFFu, 0x40808080u,
                                         0xFF000000u, 0x20406080u, 0xFF123456u};
  Put("image", "picture.png", EncodePng(3, 3, picture));
  // The JPEG writer only takes a path, so the picture goes through a file in the root, is read
  // back as bytes and removed. When the writer fails there is simply no JPEG seed.
  const fs::path jpeg = g_Out / "picture.jpg";
  if (imgSaveJpeg(jpeg.c_str(), picture.data(), 3, 3, 3)) {
    Put("image", "picture.jpg", ReadFile(jpeg));
    fs::remove(jpeg);
  }
  // Both formats store blocks of 4x4 pixels, so an 8x8 picture needs four of them: 32 bytes of
  // DXT1 or 64 bytes of DXT5, placed straight after the header.
  Bytes dxt1 = DdsHeader(8, 8, "DXT1"), dxt5 = DdsHeader(8, 8, "DXT5");
  const Bytes blocks1 = MakeDxt1Picture(), blocks5 = MakeDxt5Picture();
  dxt1.insert(dxt1.end(), blocks1.begin(), blocks1.end());
  dxt5.insert(dxt5.end(), blocks5.begin(), blocks5.end());
  Put("image", "dxt1.dds", dxt1);
  Put("image", "dxt5.dds", dxt5);
  Bytes argb = DdsHeader(2, 2);
  // The uncompressed variant replaces the four-letter code with a described pixel layout: flags,
  // 32 bits a pixel, then the masks for red, green, blue and alpha, each covering a different
  // byte.
  PutLe32(argb, 80, 0x41);
  PutLe32(argb, 88, 32);
  PutLe32(argb, 92, 0x00FF0000);
  PutLe32(argb, 96, 0x0000FF00);
  PutLe32(argb, 100, 0x000000FF);
  PutLe32(argb, 104, 0xFF000000);
  // A DDS file has 128 bytes before its pixels, the 4-byte mark and the 124-byte header. Four
  // pixels of 4 bytes add 16, and resize fills just those new bytes with 0x7F.
  argb.resize(128 + 16, 0x7F);
  Put("image", "argb.dds", argb);
  // Bitmaps: 24-bit 2x2 and run-length 8-bit 4x2.
  Bytes bmp(54 + 16, 0);
  bmp[0] = 'B', bmp[1] = 'M';
  // The pixels start at 54, after a 14-byte file header and a 40-byte info header. A row of two
  // 24-bit pixels is 6 bytes and is padded to 8, so two rows take the 16 bytes reserved above.
  PutLe32(bmp, 10, 54);
  PutLe32(bmp, 14, 40);
  PutLe32(bmp, 18, 2);
  PutLe32(bmp, 22, 2);
  bmp[26] = 1, bmp[28] = 24;
  // Filler that changes from byte to byte and is the same on each run: the cast keeps the low 8
  // bits, so i = 54 gives 1998, stored as 206.
  for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = uint8_t(i * 37);
  Put("image", "rgb.bmp", bmp);
  Bytes rle(54 + 8, 0);
  rle[0] = 'B', rle[1] = 'M';
  // Two palette entries of 4 bytes stand between the headers and the pixels, which moves the start
  // of the pixels from 54 to 62. The colour count at offset 46 has to match those two entries.
  PutLe32(rle, 10, 62);
  PutLe32(rle, 14, 40);
  PutLe32(rle, 18, 4);
  PutLe32(rle, 22, 2);
  rle[26] = 1, rle[28] = 8, rle[30] = 1, rle[46] = 2;
  PutLe32(rle, 54, 0x00112233);
  PutLe32(rle, 58, 0x00445566);
  rle.insert(rle.end(), {4, 1, 0, 0, 0, 3, 1, 0, 1, 0, 1, 1, 0, 1});
  Put("image", "rle8.bmp", rle);
  // Targa: 32-bit raw and 24-bit run-length.
  Bytes tga = {0, 0, 2, 0,  0,    0,    0,    0,    0,    0,    0, 0, 2,
               0, 1, 0, 32, 0x28, 0x30, 0x20, 0x10, 0x80, 0xFF, 0, 0, 0xFF};
  Put("image", "raw.tga", tga);
  Put("image", "rle.tga", Bytes{0,  0, 10,   0, 0, 0,   0,    0,   0, 0, 0, 0,   3, 0,   2,   0,
                                24, 0, 0x82, 0, 0, 255, 0x02, 255, 0, 0, 0, 255, 0, 255, 255, 255});
}

// Covers the plain sample formats with the fixtures' own writers and the others through
// libsndfile, then adds one tracker module for the music harness.
void Sounds() {
  const std::vector<int16_t> ramp = Ramp(400, 50);
  Put("sound", "pcm16.wav", MakeWav16(ramp, 1, 22050));
  Put("sound", "pcm8.wav", MakeWav8(std::vector<uint8_t>(300, 200), 2, 11025));
  std::vector<float> wave(2000);
  // A sawtooth of 50 samples that climbs from -0.25 to 0.24 and drops back, 40 times over the 2000
  // samples. It stays well inside the range from -1 to 1, so no encoder has to clip it.
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = float(i % 50) / 100.0f - 0.25f;
  // Each format joins a container and the coding of the samples inside it with a bitwise or, as
  // libsndfile expects them.
  const struct {
    const char* name;
    int format;
  } formats[] = {{"sound.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
                 {"sound.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                 {"sound.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                 {"sound.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
  for (const auto& f : formats) {
    const Bytes file = EncodeSound(wave, 1, 22050, f.format);
    // An empty result means nothing was encoded, so that seed is left out and the rest go on. The
    // set of sound seeds can therefore differ with what the installed library is able to write.
    if (!file.empty()) Put("sound", f.name, file);
  }
  Put("music", "two-orders.mod", MakeMod());
}

void Packs() {
  const fs::path zip = g_Out / "pack.zip";
  // The entries differ on purpose in shape: "Data" and "data" as folder names, one nested folder,
  // and one entry without content. The archive is made on disk, read back and removed, as the JPEG
  // is.
  if (WriteZip(zip,
               {{"Data/a.txt", "first", ""}, {"data/Sub/B.xml", "<a/>", ""}, {"empty", "", ""}})) {
    Put("zip", "pack.zip", ReadFile(zip));
    fs::remove(zip);
  }
  // Brings together the forms a line can take: a comment, a key with and without spaces around the
  // equals sign, a quoted value, an empty line, and a section that has the same name as its key.
  Put("ini", "game.ini",
      std::string("; settings\n[GAME]\nfullscreen=0\nVolume = \"80\"\n\n[a]\na=b\n"));
}

void Particles(const fs::path& source) {
  // Answers each picture name with the same white 4x4 PNG, so an effect text can be parsed without
  // the pictures it names.
  const fxImageSource images = [](const std::string&) -> std::optional<std::vector<uint8_t>> {
    return EncodePng(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
  };
  // This iterator throws when the folder can't be opened, and nothing here catches that, so the
  // source folder has to contain data/Particles.
  for (const auto& entry : fs::directory_iterator(source / "data" / "Particles")) {
    if (entry.path().extension() != ".fxt") continue;
    const Bytes text = ReadFile(entry.path());
    // The text is stored before it is parsed, so a description the parser turns down is still a
    // seed for the text harness. Only one that parses also gives a binary effect: "smoke.fxt"
    // would lead to "smoke.fx" in the other folder.
    Put("particle_text", entry.path().filename().string(), text);
    fxEffectDesc effect;
    std::string error;
    if (fxParseEffectText(std::string(text.begin(), text.end()), images, effect, error))
      Put("particle_effect", entry.path().stem().string() + ".fx", fxWriteEffect(effect));
  }
}

void EngineTexts() {
  // One entry for each kind of resource, in an order where names come before their use: the
  // texture t before the sprite and the distortion that show it, and the sprite sp before the
  // animation and the particle built on it.
  Put("resource_script", "every-kind.res",
      std::string("; every kind of resource\n"
                  "Texture t { filename = \"Data/t.png\" mipmap = true resgroup = 1 }\n"
                  "Sound s { filename = s.wav }\nMusic m { filename = m.mod amplify = 60 }\n"
                  "Stream st { filename = st.ogg }\nTarget g { size = 128, 64 zbuffer = true }\n"
                  "Sprite sp { texture = t rect = 0,0,32,32 hotspot = 16,16 color = FF808080\n"
                  "  zorder = 0.5 blendmode = COLORADD, ALPHABLEND flip = true, false }\n"
                  "Animation a : sp { frames = 8 fps = 12 mode = PINGPONG, LOOP\n"
                  "  min_limit = 1 max_limit = 2 }\n"
                  "Font f { filename = font.fnt tracking = 1 spacing = 1.2 scale = 1 }\n"
                  "Particle p { filename = fx.psi sprite = sp }\n"
                  "Distortion d { texture = t rect = 0,0,64,64 mesh = 8, 6 }\n"
                  "StringTable tt { filename = table.txt }\nInclude main.res\n"));
  // Lines end in a carriage return and a line feed here, and characters are given both as a bare
  // code and as a quoted character, so that both spellings are in the corpus.
  Put("bitmap_font", "font.fnt",
      std::string("[ENGINEFONT]\r\nBitmap = glyphs.png\r\nChar = 41, 0, 0, 10, 20, 1, 2\r\n"
                  "Char = 42, 16, 0, 12, 20, 0, 3\r\nChar = \"!\", 32, 0, 4, 20, 0, 0\r\n"));
  // The escapes are meant for the table's reader and not for the C++ compiler: the file holds a
  // backslash before each inner quote, and a backslash and the letter n in place of a line break.
  Put("string_table", "table.txt",
      std::string("[ENGINESTRINGTABLE]\n; texts\na = \"first\"\nname=\"with \\\"quotes\\\"\"\n"
                  "title = \"two\\nlines\"\n"));
  Bytes psi;
  // Appends a float as its four bytes, lowest first. The shifts fix that order whatever the byte
  // order of the host: 1.0f has the bits 3F800000 and becomes 00 00 80 3F.
  auto f32 = [&](float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int k = 0; k < 4; ++k) psi.push_back(uint8_t(u >> (8 * k)));
  };
  psi.insert(psi.end(), {0, 0, 0, 0, 50, 0, 0, 0});  // the sprite slot, emission
  for (float v : {2.0f, 0.5f, 1.0f, 1.57f, 0.3f}) f32(v);
  // The flag takes four bytes like its neighbours, a 1 and three zeros. With the 8 bytes at the
  // start, 5 floats before it and 24 after it, the record is 8 + 20 + 4 + 96 = 128 bytes long, so
  // a value added or dropped shifts all that follow.
  for (int k = 0; k < 4; ++k) psi.push_back(k == 0 ? 1 : 0);  // relative
  for (float v : {10.f, 30.f, 0.f, 5.f,  -1.f, 1.f, 0.f, 2.f, 1.f, 2.f, 0.5f, 0.f,
                  3.f,  0.2f, 1.f, 0.5f, 0.2f, 1.f, 0.f, 0.f, 1.f, 0.f, 0.3f, 0.1f})
    f32(v);
  Put("sprite_particles", "fx.psi", psi);
  // The files are named by the length of the text in bytes, here 10, 31 and 6. Another text of one
  // of these lengths would replace the seed that has it.
  for (const char* text : {"plain text", "%d%s%ls%S%c%5.2f%%%-08x%*d%.*ls", "\xD0\x96 %ls"})
    Put("wide_format", "format-" + std::to_string(std::string(text).size()), std::string(text),
        uint8_t(130));
  // Holds UTF-8 sequences of one, two, three and four bytes, so each length of the encoding occurs
  // in a single seed.
  Put("utf", "mixed.txt", std::string("ascii \xD0\x96\xD0\xB8 \xE2\x82\xAC \xF0\x9F\x98\x80 end"));
  // Between them the three documents hold line breaks among elements, an entity, a comment, a
  // CDATA section, attributes, and a declaration naming an encoding other than UTF-8.
  const char* xml[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Translates>\n<Word><title>A</title>"
      "<value>B</value></Word>\n</Translates>\n",
      "<Localization><Element><Token>t</Token><Text>x &amp; y</Text></Element>"
      "<!-- note --></Localization>",
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Targets><Item name=\"rt\" Width=\"64\" "
      "Height=\"32\" Original=\"1\"/><![CDATA[<x>]]></Targets>",
  };
  for (size_t i = 0; i < std::size(xml); ++i)
    Put("xml_text", "text-" + std::to_string(i) + ".xml", std::string(xml[i]), uint8_t(8));
}

// Writes one document for each reader from 0 to 12. Most come from default records through the
// same bindings that write them elsewhere, so they follow a change of the record types by
// themselves; the last two are plain lists written out by hand.
void Descriptions() {
  // The selector picks the reader (twice the case), odd ones from disk.
  auto put = [](int reader, const std::string& text) {
    // Reader 3, for example, gives "reader-3.xml" with a first byte of 6. The numbers have to stay
    // in step with the cases of the harness, or a document reaches a reader for another type.
    Put("description", "reader-" + std::to_string(reader) + ".xml", text, uint8_t(reader * 2));
  };
  put(0, RecordText("Game_Params", g_GameParams));
  put(1, RecordText("garden", TGardenDesc{}));
  put(2, RecordText("Global_Map_Desc", TGlobalMapAdvanced{}));
  put(3, RecordText("map", TGlobalMapDesc{}));
  put(4, RecordText("Room", TGlobalRoomDesc{}));
  put(5, RecordText(kGlobalObjectRoot, TGlobalObject{}));
  THOScene scene;
  put(6, RecordText(kSceneRoot, scene));
  THidingObjectDesc hiding;
  // The name and the sprite are filled in so that this record has some text of its own beside its
  // defaults.
  hiding.name = "cup";
  hiding.sprite = "cup_sprite";
  put(7, RecordText("object", hiding));
  put(8, RecordText("laboratory", TLaboratoryDesc{}));
  put(9, RecordText("location", TLocation{}));
  put(10, RecordText("map_level_sprites", TMapLevelSprites{}));
  put(11, "<Objects><Object>Data/a.xml</Object><Object>Data/b.xml</Object></Objects>");
  put(12, "<Objects><Object>Data/Shop/cup.xml</Object></Objects>");
}

// The village's hint script and the tutorial pages, for the readers 13 and 14.
void HintSeeds(const fs::path& source) {
  // These two come from the bundled scripts and go on with the numbering of Descriptions, which
  // gives the selectors 26 and 28. They have names of their own and so can't replace a "reader-"
  // file.
  const fs::path data = source / "data/Data";
  Put("description", "hint-workshop.xml", Text(ReadFile(data / "Scripts/Hints/workshop.xml")),
      uint8_t(13 * 2));
  Put("description", "tutorial.xml", Text(ReadFile(data / "Scripts/Game/tutorial.xml")),
      uint8_t(14 * 2));
}

// The selector is written as it is, not doubled, and also names the file. It has to be the
// harness's number for exactly this type, since nothing in the text checks the pairing.
template <class T>
void State(int selector, const T& state) {
  Put("minigame_state", "state-" + std::to_string(selector) + ".xml", WriteStateText(state),
      uint8_t(selector));
}

// Picture puzzle boards: a "Puzzle" description, a NUL byte, a board state.
void FieldGameSeeds() {
  // Makes the description half of a seed. Only the size, the number of segments, the position and
  // the active picture are set; all else keeps the defaults of the type.
  auto board = [](int width, int height, int segments) {
    TPuzzleDesc desc;
    desc.field_data.width = width;
    desc.field_data.height = height;
    desc.field_data.segments = segments;
    desc.field_data.position = engVector(100.0f, 50.0f);
    desc.active_image = "puzzle_active";
    return RecordText(kPuzzleDescRoot, desc);
  };
  // Lays the pieces out row by row: entry i goes to column i % columns and row i / columns. With
  // {4, 0, 1, 5, 2, 3} and 3 columns, piece 4 lands at (0, 0), piece 1 at (2, 0) and piece 5 at
  // (0, 1).
  auto cells = [](const std::vector<int>& pieces, int columns) {
    std::vector<TMiniGameFieldSerialize> items;
    for (size_t i = 0; i < pieces.size(); ++i)
      items.push_back({int(i) % columns, int(i) / columns, pieces[i]});
    return WriteStateText(items);
  };
  // Built from a count, because a string made from the literal "\0" would be empty and the two
  // halves would run together. The NUL is the mark at which WriteFuzzFileBeforeNul splits an
  // input.
  const std::string nul(1, '\0');
  // Six segments and six cells: each piece from 0 to 5 is there exactly once.
  Put("field_game", "whole-board.bin", board(300, 200, 6) + nul + cells({4, 0, 1, 5, 2, 3}, 3));
  // Piece 4 takes the first two cells and piece 0 is gone, so the state is well-formed text that
  // is no valid arrangement of the board.
  Put("field_game", "piece-twice.bin", board(300, 200, 6) + nul + cells({4, 4, 1, 5, 2, 3}, 3));
  Put("field_game", "one-piece.bin", board(100, 100, 1) + nul + cells({0}, 1));
  // With no NUL in the input the split returns an empty state, which leaves the description to be
  // read alone.
  Put("field_game", "no-state.bin", board(400, 400, 16));
}

// One saved text for each state type, with the selectors 0 to 10. The values lean towards the
// edges: zero, negatives, the largest 32-bit integer, a large float, and empty strings among
// filled ones.
void SavedTexts() {
  State(0, TSerializeIntArray{{3, -7, 0, 2147483647}});
  State(1, TSerializeEngVectorArray{{{1.5f, -2.0f}, {0, 640}}});
  State(2, TSerializeFloatArray{{0.25f, -1.5f, 0.0f, 1e7f}});
  State(3, TSerializePaletteFlower{{{1, 4}}, 3});
  State(4, std::vector<TSpriteFlower>(2));
  State(5, std::vector<TMiniGameFieldSerialize>(2));
  State(6, TMiniGameWordsSerialize{});
  State(7, TMatch3Serialize{});
  State(8, TSVecStringSerialize{{"first", "", "third"}});
  State(9, TPairStrExVec{2, {{10, -3}, {0, 4}}});
  State(10, std::vector<TMemoryCellSave>{{"key", 3}, {"", 0}});
  std::unique_ptr<char[]> empty;
  // The writer hands the text over through the pointer, which may only be read once the call has
  // succeeded.
  if (WriteEmptySceneText(&empty)) Put("scene_text", "empty.xml", std::string(empty.get()));
  Put("scene_text", "fields.xml", RecordText(kSceneRoot, THOScene{}));
}

// Encodes the player's files with the project's own writers. Each seed whose encoder can fail is
// written only on success, so a failure costs that seed and no other.
void PlayerFiles() {
  Put("options_cfg", "player.cfg", EncodeOptionsCfg(u"Player \x0416"));
  TProfile profile;
  profile.name = u"Player";
  profile.rank_name = "novice";
  Bytes prf;
  if (EncodePrf(profile, prf)) {
    Put("prf", "player.prf", prf);
    // Added after the valid file has been stored, so the two seeds differ in this last byte alone.
    prf.push_back(0);  // a byte after the options: refused
    Put("prf", "longer.prf", prf);
  }
  TProgress progress;
  Bytes save;
  std::string error;
  if (EncodeSave(progress, save, error)) {
    Put("save", "empty.save", save);
    // A file cut at a field boundary reads, but is no whole file.
    Put("save", "cut.save", Bytes(save.begin(), save.begin() + std::ptrdiff_t(save.size() / 2)));
  }
  TMiniGameRecord record{120, true, "Data/MiniGames/puzzle", "<Serialize/>"};
  Bytes bytes;
  if (EncodeMiniGameRecord(record, bytes)) Put("minigame_record", "record.bin", bytes);
  // Four bytes and nothing more, next to the full record above, which also carries a flag, a path
  // and a state text.
  Put("minigame_record", "score-only.bin", Bytes{1, 2, 3, 4});
}

// A control of the interface files: its "type" or "class_name", its name
// and more elements.
std::string Ctrl(const std::string& kind, const std::string& name, const std::string& more = "") {
  // The kind is a whole element and not a bare word, since a control is named either by "type" or
  // by "class_name". None of the parts is escaped, so they must already be valid XML.
  return "<ctrl>" + kind + "<name>" + name + "</name>" + more + "</ctrl>";
}

// The frame shared by both files: a root, the resource script and a position with a negative
// coordinate. The body is either a list of controls or a list of states.
std::string GuiFile(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gui name=\"fuzz\">"
         "<Resources>Gui/fuzz.res</Resources><pos x=\"10\" y=\"-5\"/>" +
         body + "</gui>\n";
}

void Interfaces() {
  // Elements that each control below carries. They come before a control's own, so an element
  // given again in the extra part stands second in the same control.
  const std::string common =
      "<pos x=\"20\" y=\"30\"/><width>64</width><height>32</height><enable>1</enable>"
      "<visible>1</visible><sprites><spt>spt</spt><spt>anim</spt></sprites>"
      "<sprite_maska>spt_mask</sprite_maska><font_name>fnt</font_name>";
  // Ten controls in one layer, each of another kind and with the elements that belong to that
  // kind. The dialog names a second file by its path and gives the ids 1 and 2 for its two
  // answers.
  const std::string layer = GuiFile(
      "<ctrls>" +
      Ctrl("<type>BackGround</type>", "back",
           common + "<selected>1</selected><select_spt>spt</select_spt><id>3</id>"
                    "<delta_second x=\"4\" y=\"2\"/><coeff_int_second>0.5</coeff_int_second>") +
      Ctrl("<type>Button</type>", "button",
           common + "<default_text>Play</default_text><text_dx>2</text_dx><text_dy>1</text_dy>"
                    "<over_sound>over</over_sound><press_sound>press</press_sound>"
                    "<sounds><sound><name>s</name><loop>1</loop><period_min>1</period_min>"
                    "<period_max>2</period_max></sound></sounds>") +
      Ctrl("<type>CheckBox</type>", "check", common + "<cursor>hand</cursor>") +
      Ctrl("<type>StatusCheck</type>", "status", common + "<game_type>1</game_type>") +
      Ctrl("<type>Text</type>", "text",
           common + "<default_text>Hello\nworld</default_text><align>1</align>"
                    "<unique_name>t1</unique_name>") +
      Ctrl("<type>Edit</type>", "edit",
           common + "<char_count>8</char_count><available_chars>abc</available_chars>"
                    "<auto_edit>1</auto_edit>") +
      Ctrl("<type>RichText</type>", "rich",
           common + "<default_text>one two three four five six</default_text>"
                    "<client_width>60</client_width><client_height>40</client_height>") +
      Ctrl("<class_name>CToolTip</class_name>", "tip", common) +
      Ctrl("<type>Dialog</type>", "dialog",
           common + "<ext_path>Gui/dialog.xml</ext_path><ok_id>1</ok_id><cancel_id>2</cancel_id>"
                    "<effect_active>1</effect_active><particle>fx</particle>"
                    "<density_particle>2</density_particle><manual_render>0</manual_render>"
                    "<particles><instance><name>fx</name><position><x>1</x><y>2</y></position>"
                    "<loop>1</loop><period_time_min_limit>1</period_time_min_limit>"
                    "<period_time_max_limit>2</period_time_max_limit></instance></particles>") +
      Ctrl("<class_name>CSettingDialog</class_name>", "settings",
           common + "<effect_active_only_alpha>1</effect_active_only_alpha>") +
      "</ctrls>");
  // The file behind the dialog. Its buttons carry the ids 1 and 2 that the dialog in the layer
  // refers to, and state 1 inherits from state 0 while it gives the "ok" button anew, with a
  // second "visible" element of 0.
  const std::string dialog =
      GuiFile("<states><state id=\"0\"><ctrls>" + Ctrl("<type>BackGround</type>", "bg", common) +
              Ctrl("<type>Button</type>", "ok", common + "<id>1</id>") +
              Ctrl("<type>Button</type>", "cancel", common + "<id>2</id>") +
              "</ctrls></state><state id=\"1\" inherit_from_id=\"0\"><ctrls>" +
              Ctrl("<type>Button</type>", "ok", common + "<id>1</id><visible>0</visible>") +
              "</ctrls></state></states>");
  Put("interface", "layer.xml", layer);
  // Both files in one input, with a NUL between them; XML text can't contain that byte, so the
  // border is unambiguous.
  Put("interface", "layer-and-dialog.xml", layer + std::string(1, '\0') + dialog);
}

void Videos() {
  Put("avi", "rgb24.avi", MakeUncompressedAvi(AviLayout{}));
  AviLayout audio;
  audio.audio = true;
  // An odd width makes the padding of the rows matter: 5 pixels of 3 bytes are 15, and a row is
  // filled up to 16.
  audio.width = 5;
  audio.height = 3;
  audio.frames = 4;
  audio.start = 1;
  Put("avi", "rgb24-audio.avi", MakeUncompressedAvi(audio));
  AviLayout small;
  small.width = small.height = 4;
  small.frames = 3;
  std::vector<std::string> pngs;
  for (int i = 0; i < small.frames; ++i) {
    // The lowest byte of the colour is 0, 40 and 80 in turn, so the three frames differ and a
    // frame shown in the wrong place can be noticed.
    const Bytes png = EncodePng(4, 4, std::vector<uint32_t>(16, 0xFF000000u | uint32_t(i * 40)));
    pngs.emplace_back(png.begin(), png.end());
  }
  Put("avi", "png.avi", MakeCompressedAvi(small, "MPNG", 32, pngs));
  const fs::path ffv1 = g_Out / "ffv1.avi";
  AviLayout lossless;
  lossless.frames = 4;
  // This encoder also works on a path only, so its file takes the same way through the root; no
  // seed is written when it fails.
  if (WriteFfv1Avi(ffv1, lossless)) {
    Put("avi", "ffv1.avi", ReadFile(ffv1));
    fs::remove(ffv1);
  }
}

// The parameter lists of the bundled game records, one entry a line.
void GameParams(const fs::path& source) {
  // Counts over all the files, so the records don't replace one another. Directories are walked in
  // no fixed order, so the same record can get another number on another machine.
  int n = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source / "data" / "Data" / "Maps")) {
    if (entry.path().filename() != "main.xml") continue;
    TiXmlDocument document;
    // A file that doesn't parse is passed over, and the walk goes on with the next.
    if (!document.LoadFile(entry.path().string().c_str())) continue;
    // Visits the elements with a stack of its own in place of recursion. Children are pushed in
    // document order and taken from the end, so the last child is looked at first. The root may be
    // null, which the check in the loop takes care of.
    std::vector<const TiXmlElement*> stack = {document.RootElement()};
    while (!stack.empty()) {
      const TiXmlElement* element = stack.back();
      stack.pop_back();
      if (!element) continue;
      if (std::strcmp(element->Value(), "game_params") == 0) {
        std::string lines;
        // Joins the entries with line breaks between them and none at the end. An empty <i/> has
        // no text, so GetText gives null and an empty piece is added: "a=1", empty, "b=2" becomes
        // "a=1", an empty line and "b=2".
        for (const TiXmlElement* i = element->FirstChildElement("i"); i;
             i = i->NextSiblingElement("i"))
          lines += std::string(lines.empty() ? "" : "\n") + (i->GetText() ? i->GetText() : "");
        Put("game_params", "record-" + std::to_string(n++) + ".txt",
            Bytes(lines.begin(), lines.end()));
        // Nothing below a parameter list is searched any further.
        continue;
      }
      for (const TiXmlElement* child = element->FirstChildElement(); child;
           child = child->NextSiblingElement())
        stack.push_back(child);
    }
  }
}

// The story dialogs' bundled files: every location's conversations, the
// title card's layout, the global object card, the notepad's three files,
// the help pages, the guide's pictures, the object notes, the mini-game list
// and the level map's path, each under its reader's selector.
void DialogFiles(const fs::path& source) {
  const fs::path data = source / "data/Data";
  std::error_code error;
  // Errors go into a variable here, so a missing folder ends the loop at once without an exception
  // and the other seeds are still made. Only XML files that lie directly in a folder called
  // "Dialogs" are taken.
  for (fs::recursive_directory_iterator it(data / "Maps", error), end; !error && it != end;
       it.increment(error))
    if (it->path().parent_path().filename() == "Dialogs" && it->path().extension() == ".xml")
      Put("dialog_files", "talk-" + it->path().filename().string(), Text(ReadFile(it->path())),
          uint8_t(0));
  Put("dialog_files", "title.xml", Text(ReadFile(data / "Scripts/Game/title.xml")), uint8_t(2));
  Put("dialog_files", "card.xml", Text(ReadFile(data / "Scripts/Global_Object/Global_Object.xml")),
      uint8_t(4));
  const std::pair<const char*, uint8_t> books[] = {{"Scripts/Notepad/pages.xml", 6},
                                                   {"Scripts/Notepad/task.xml", 8},
                                                   {"Scripts/Notepad/object.xml", 10},
                                                   {"Scripts/Help/pages.xml", 12},
                                                   {"Scripts/StrategyGuide/pictures.xml", 14}};
  // The parent folder is part of the name because two of the files are called pages.xml: they
  // become "Notepad-pages.xml" and "Help-pages.xml".
  for (const auto& [file, selector] : books)
    Put("dialog_files",
        fs::path(file).parent_path().filename().string() + "-" + fs::path(file).filename().string(),
        Text(ReadFile(data / file)), selector);
  // Constructing the iterator sets the error variable afresh, so a failure in the walk over the
  // maps doesn't stop this one.
  for (fs::recursive_directory_iterator it(data / "Scripts/Objects/Notes", error), end;
       !error && it != end; it.increment(error))
    if (it->path().extension() == ".xml")
      Put("dialog_files", "note-" + it->path().filename().string(), Text(ReadFile(it->path())),
          uint8_t(16));
  Put("dialog_files", "minigames.xml", Text(ReadFile(data / "Scripts/Game/MiniGames.xml")),
      uint8_t(22));
  Put("dialog_files", "levels.xml",
      Text(ReadFile(data / "Gui/Dialogs/Global_Map_Dialog/MainMapLevels.xml")), uint8_t(24));
}

// Player folders: players with their .prf and .save, options.cfg, copies in
// a backup folder, names with dots and with bytes that are no UTF-8.
void PlayerFolders() {
  // Gives the encoded bytes of a profile as a string, ready to be an archive entry. The rank and
  // the volume let the profiles within one archive be told apart.
  auto prf = [](const std::u16string& name, const char* rank, int music) {
    TProfile profile;
    profile.name = name;
    profile.rank_name = rank;
    profile.options.music_volume = music;
    Bytes bytes;
    (void)EncodePrf(profile, bytes);
    return Text(bytes);
  };
  // One save is made and used for several players, so the archives differ in their names and
  // layout and not in the progress they hold.
  TProgress progress;
  progress.location_name = "village";
  progress.money = 75;
  progress.saved_score = 1200;
  progress.achievements = {"first_lantern"};
  Bytes saveBytes;
  std::string error;
  (void)EncodeSave(progress, saveBytes, error);
  const std::string save = Text(saveBytes);
  const std::string zoe = "Zo\xC3\xAB";
  // The options name Robin, who has a profile and a save, while Wren has a profile only.
  Put("player_folder", "two-players.bin",
      WriteFuzzArchive({{"options.cfg", Text(EncodeOptionsCfg(u"Robin"))},
                        {"Robin/Robin.prf", prf(u"Robin", "Novice", 40)},
                        {"Robin/Robin.save", save},
                        {"Wren/Wren.prf", prf(u"Wren", "Expert", 60)}}));
  // The player's own files say Expert and 70, and each copy says Novice and 10. One copy lies
  // beside the original, and Backup/Backup.prf even follows the folder-and-file pattern of a real
  // player although the profile in it has another name.
  Put("player_folder", "backup.bin",
      WriteFuzzArchive({{"options.cfg", Text(EncodeOptionsCfg(u"Zo\u00EB"))},
                        {zoe + "/" + zoe + ".prf", prf(u"Zo\u00EB", "Expert", 70)},
                        {zoe + "/" + zoe + ".save", save},
                        {zoe + "/" + zoe + " copy.prf", prf(u"Zo\u00EB", "Novice", 10)},
                        {"Backup/" + zoe + ".prf", prf(u"Zo\u00EB", "Novice", 10)},
                        {"Backup/Backup.prf", prf(u"Zo\u00EB", "Novice", 10)}}));
  // The file endings occur in the middle of the names here: a reader that cuts at the first ".prf"
  // would get "a" where the player is called "a.prf.b".
  Put("player_folder", "dots.bin",
      WriteFuzzArchive({{"a.prf.b/a.prf.b.prf", prf(u"a.prf.b", "Novice", 30)},
                        {"a.prf.b/a.prf.b.save", save},
                        {"x.save/x.save.prf", prf(u"x.save", "Novice", 30)}}));
  Put("player_folder", "no-utf8.bin",
      WriteFuzzArchive({{"\xFF\xFE/\xFF\xFE.prf", prf(u"\uFFFD\uFFFD", "Novice", 20)},
                        {"\xFF\xFE/\xFF\xFE.save", save},
                        {"options.cfg", "\x02\x00\x00\x00\xFF\xFE"}}));
  // The paths are right and the contents are not: plain text for the profile, the first half of a
  // save, and options of a single byte.
  Put("player_folder", "damaged.bin",
      WriteFuzzArchive({{"Robin/Robin.prf", "no player file"},
                        {"Robin/Robin.save", save.substr(0, save.size() / 2)},
                        {"options.cfg", "x"}}));
}

// Location folders: the bundled village whole (its files below Data/Maps and
// the level list as "levels"), its description alone, and a scene document.
void LocationFolders(const fs::path& source) {
  const fs::path data = source / "data/Data";
  std::vector<FuzzArchiveEntry> village;
  std::error_code error;
  for (fs::recursive_directory_iterator it(data / "Maps/village", error), end; !error && it != end;
       it.increment(error)) {
    // Only files are archived; folders show up through the paths of what they contain.
    if (!it->is_regular_file()) continue;
    // The paths are kept relative to Maps, so data/Data/Maps/village/main.xml is stored as
    // "village/main.xml".
    village.push_back(
        {it->path().lexically_relative(data / "Maps").string(), Text(ReadFile(it->path()))});
  }
  // The walk gives files in no fixed order. Sorting by path makes the archive the same for the
  // same source files.
  std::sort(village.begin(), village.end(),
            [](const FuzzArchiveEntry& a, const FuzzArchiveEntry& b) { return a.path < b.path; });
  // Added after the sorting, so the list of levels is the last entry. Its name is no path below
  // Maps but a word of its own.
  village.push_back({"levels", Text(ReadFile(data / "Scripts/Game/Maps.xml"))});
  Put("location_folder", "village.bin", WriteFuzzArchive(village));
  // Picks single files out of the finished list and archives each alone, so a run can also start
  // from small inputs. A file the source lacks leaves out its seed.
  for (const FuzzArchiveEntry& entry : village) {
    if (entry.path == "village/main.xml")
      Put("location_folder", "main.bin", WriteFuzzArchive({entry}));
    if (entry.path == "village/Subs/sub0/game0.xml")
      Put("location_folder", "scene.bin", WriteFuzzArchive({entry}));
    if (entry.path == "village/Objects.xml")
      Put("location_folder", "objects.bin", WriteFuzzArchive({entry}));
  }
}

// The bundled match-3 boards as board descriptions (selector 0).
void Match3Boards(const fs::path& source) {
  std::error_code error;
  // A missing folder means no seeds from here and no exception.
  for (fs::directory_iterator it(source / "data/Data/Maps/village/Match3", error), end;
       !error && it != end; it.increment(error))
    if (it->path().extension() == ".xml")
      Put("match3_board", "board-" + it->path().filename().string(), Text(ReadFile(it->path())),
          uint8_t(0));
}

// Puzzle games: each fixture description (even selector) and a state text
// over it (odd selector), and the bundled puzzle descriptions as each game's.
void PuzzleGameSeeds(const fs::path& source) {
  // The place in this list is the number of the game: entry g is read over
  // PuzzleFixtureDescription(g). An entry put in the middle would shift all later ones onto the
  // wrong game. The length of the list also sets how many games both loops below go through.
  const std::vector<std::string> states = {
      "<Serialize><int_array size=\"2\"><param>3</param><param>2</param></int_array></Serialize>",
      "<Serialize><int_array size=\"3\"><param>0</param><param>1</param><param>2</param>"
      "</int_array></Serialize>",
      "<Serialize><int_array size=\"0\"/></Serialize>",
      "<Serialize><int_array size=\"3\"><param>2</param><param>1</param><param>2</param>"
      "</int_array></Serialize>",
      "<Serialize/>",
      "<Serialize><disabled><int_array size=\"1\"><param>2</param></int_array></disabled>"
      "<current>1</current></Serialize>",
      "<Serialize/>",
      "<Serialize/>",
      WriteStateText(TSerializeFloatArray{{0.7853982f, 5.497787f, 1.5707964f}}),
      WriteStateText(TSerializeIntArray{{0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 1, 1, 2, 2, 2, 2}}),
      WriteStateText(TSerializeIntArray{{9, 6}}),
      WriteStateText(TSerializeFloatArray{{6.2f, 0.5f, 0.0f}}),
      WriteStateText(std::vector<TSpriteFlower>{{0, "p0", {5, 40}, 0, 0, 0.7853982f},
                                                {0, "p3", {100, 0}, 0, 0, 0.0f},
                                                {0, "p3", {0, 100}, 0, 0, 0.0f}}),
      WriteStateText(TSerializeEngVectorArray{{{0, 100}, {0, 48}, {50, 0}, {100, 48}, {150, 0}}}),
      WriteStateText(TSerializeEngVectorArray{{{0, 100}, {1500, 1500}, {60, 0}, {1500, 1500}}}),
      WriteStateText(TSerializeIntArray{{0, 1, 0, 0}}),
      WriteStateText(TSerializeEngVectorArray{
          {{60, 60}, {60, 30}, {0, 120}, {60, 120}, {120, 120}, {0.5f, 0}}}),
      WriteStateText(TSerializeFloatArray{{2.35f, 0.78f, 0.0f}}),
      WriteStateText(TSerializeFloatArray{{1.57f, 3.14f, 6.2f}}),
      WriteStateText(TSerializeFloatArray{{0.78f, 5.49f, 2.35f}}),
      WriteStateText(TSerializeFloatArray{{1.57f, 0.0f}}),
      WriteStateText(TSerializeFloatArray{{3.925f, 0.785f, 0.785f}}),
      WriteStateText(TSerializeEngVectorArray{{{0, 0}, {60, 0}, {120, 0}, {60, 0}, {120, 0}}}),
      WriteStateText(TSerializeIntArray{{0, 2, 1, 3}}),
      WriteStateText(TSerializeIntArray{{1, 0, 3, 2}}),
      WriteStateText(TSerializeEngVectorArray{{{60, 0}, {0, 0}, {120, 0}}}),
      WriteStateText(TSerializeEngVectorArray{{{60, 0}, {0, 0}, {120, 0}}}),
      WriteStateText(TSerializeEngVectorArray{{{18, 5}, {0, 0}, {100, 5}}}),
      WriteStateText(TSerializeEngVectorArray{{{100, 200}, {240, 100}, {140, 140}}}),
      WriteStateText(TSerializeEngVectorArray{{{35, 10}, {0, 0}, {40, 10}}}),
      WriteStateText(TSerializeEngVectorArray{{{120, 0}, {-10, 40}}}),
      WriteStateText(TSerializeEngVectorArray{{{0, 58}, {60, 39.5f}}}),
      WriteStateText(TSerializeEngVectorArray{{{0, 0}, {40, 0}, {0, 60}, {40, 60}, {80, 60}}}),
      WriteStateText(TSerializeIntArray{
          {1, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1}}),
      WriteStateText(TSerializeEngVectorArray{{{0, 0}, {50, 0}, {0, 0}, {50, 0}, {100, 0}}}),
      WriteStateText(std::vector<TSpriteFlower>{{3, "p0", {0, 0}, 0, 0, 0.0f},
                                                {1, "p3", {40, 0}, 0, 0, 0.0f},
                                                {1, "p3", {80, 0}, 0, 0, 0.0f}}),
      WriteStateText(TSerializeIntArray{{2, 0, 1, 3, 4, 5, 6, 8, 7}}),
      WriteStateText(
          TSerializeEngVectorArray{{{-100, -100}, {0, 0}, {50, 0}, {-100, -100}, {0, 60}}}),
      WriteStateText(TSerializeIntArray{{0, 1, 2, 3, 15, 5, 6, 7, 4, 9, 10, 11, 12, 13, 14, 8}}),
      WriteStateText(TPairStrExVec{0, {{0, 0}, {8, 0}}})};
  // Forty entries use the selectors 0 to 79. Game 3, for example, gets its description under 6 and
  // its state under 7.
  for (int game = 0; game < int(states.size()); ++game) {
    const std::string name = "game-" + std::to_string(game);
    Put("puzzle_games", name + ".xml", PuzzleFixtureDescription(game), uint8_t(game * 2));
    Put("puzzle_games", name + "-state.xml", states[size_t(game)], uint8_t(game * 2 + 1));
  }
  const fs::path bundled = source / "data/Data/Maps/village/Puzzles";
  // Returning here only leaves out the bundled files, as the fixture seeds are already written.
  if (!fs::is_directory(bundled)) return;
  for (const auto& entry : fs::directory_iterator(bundled)) {
    if (entry.path().extension() != ".xml") continue;
    const Bytes bytes = ReadFile(entry.path());
    const std::string text(bytes.begin(), bytes.end());
    // Gives each bundled description to the reader of each game, whichever game it was made for,
    // so n files make 40 times n seeds. The game's number in the name keeps them apart.
    for (int game = 0; game < int(states.size()); ++game)
      Put("puzzle_games", entry.path().stem().string() + "-" + std::to_string(game) + ".xml", text,
          uint8_t(game * 2));
  }
}

// The letter and memory games of the puzzle harness (selectors 200 to 204):
// their fixture description and letter set, and saved texts over them.
void LetterMemorySeeds() {
  // These selectors count up one by one from 200, far above the 79 that the numbered games reach,
  // and don't follow their even and odd rule.
  Put("puzzle_games", "letters-desc.xml", FuzzLetterDescription(), uint8_t(200));
  Put("puzzle_games", "letters-set.xml", FuzzLetterSet(), uint8_t(201));
  // "fête" and "tab" are among the words of the description. The third word is not, and its
  // letters are not in the letter set either.
  Put("puzzle_games", "letters-state.xml",
      WriteStateText(TSVecStringSerialize{{"fête", "tab", "дом"}}), uint8_t(202));
  Put("puzzle_games", "memory-desc.xml", FuzzMemoryDescription(), uint8_t(203));
  // Both names are card kinds that the memory description lists, and "star" comes up twice.
  Put("puzzle_games", "memory-state.xml",
      WriteStateText(std::vector<TMemoryCellSave>{{"star", 0}, {"moon", 2}, {"star", 5}}),
      uint8_t(204));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder> <source folder>\n");
    return 2;
  }
  // Has to come before the first step, since they all write below this folder. The steps pass
  // nothing to one another, so apart from this their order is free.
  g_Out = argv[1];
  fs::create_directories(g_Out);
  Images();
  Sounds();
  Packs();
  Particles(argv[2]);
  GameParams(argv[2]);
  EngineTexts();
  Descriptions();
  HintSeeds(argv[2]);
  SavedTexts();
  FieldGameSeeds();
  PlayerFiles();
  Interfaces();
  Videos();
  PlayerFolders();
  LocationFolders(argv[2]);
  DialogFiles(argv[2]);
  Match3Boards(argv[2]);
  PuzzleGameSeeds(argv[2]);
  LetterMemorySeeds();
  return 0;
}
