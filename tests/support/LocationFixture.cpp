/*
 * Lays out a small tree of game data in a temporary folder. The constructor composes the XML and
 * resource texts, whose paths are relative to the temporary root, so a reader has to resolve them
 * against Root(). Each text goes through Write, which records it in the map and puts it on disk,
 * and Remove takes a name out of both, so Files() and the folder stay in step.
 */
#include "support/LocationFixture.h"

#include <vector>

#include "support/PngFixture.h"

namespace {

// The image argument is pasted in as markup, so a caller can pass a sprite, an animation or
// several elements. Nothing is escaped: a name holding "<" would break the XML.
std::string Desc(const std::string& root, const std::string& name, const std::string& type,
                 const std::string& image) {
  return "<" + root + "><name>" + name + "</name><name_desc>d</name_desc><type>" + type +
         "</type>" + image + "<layer>3</layer><hide_alpha>255</hide_alpha></" + root + ">";
}

// Building from the iterator pair keeps the zero bytes that PNG data contains; a C-string
// conversion would stop at the first one.
std::string Bytes(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

}  // namespace

LocationFixture::LocationFixture() {
  const std::string folder = kFolder;
  const std::string game =
      "<Game><n>0</n><starting_default_game_n>0</starting_default_game_n>"
      "<return_to_game_n>0</return_to_game_n><path>" +
      folder + "/Subs/sub0/game0.xml</path><back_width>2048</back_width>"
               "<back_height>768</back_height></Game>";
  // The two blocks and the two subs differ on purpose of coverage: block 0 names a Promts file and
  // block 1 has none, while sub 0 holds a game and sub 1 holds dependencies instead.
  Write(folder + "/main.xml",
        "<Location_Desc><TechName>other</TechName><Resources>" + folder +
            "/main.res</Resources>"
            "<Players_Desc_Blocks>"
            "<block><Name>first</Name><player_index>0</player_index><Promts>" +
            folder +
            "/promts.xml</Promts></block>"
            "<block><Name>second</Name><player_index>1</player_index></block>"
            "</Players_Desc_Blocks><Location>"
            "<sub><n>0</n><Games>" +
            game +
            "</Games></sub>"
            "<sub><n>1</n><enable_dependes><i>0</i></enable_dependes>"
            "<enable_work_dependes><i>subloc:0</i><i>min_emotion:40</i></enable_work_dependes>"
            "</sub></Location></Location_Desc>");
  Write(folder + "/promts.xml",
        "<Promts><p><token>t</token><caption>c</caption><text>x</text>"
        "<position><x>1</x><y>2</y></position></p></Promts>");
  Write(folder + "/Objects.xml",
        "<Objects><Object>" + folder + "/objects/lamp.xml</Object><Object>" + folder +
            "/objects/bird.xml</Object><Object>" + folder +
            "/objects/key.xml</Object><Object>" + folder +
            "/objects/key2.xml</Object><Object>" + folder +
            "/objects/masked.xml</Object></Objects>");
  Write(folder + "/objects/lamp.xml",
        Desc("Object", "lamp", "light", "<sprite>spt_lamp</sprite>") );
  // Differs from its neighbours in two ways: another root tag, and an animation where they have a
  // sprite.
  Write(folder + "/objects/bird.xml",
        Desc("Anything", "bird", "animal", "<animation>anim_test</animation>"));
  Write(folder + "/objects/key.xml",
        Desc("Object", "key", "key", "<sprite>spt_key</sprite><sprite_silhouette>spt_key"
                                     "</sprite_silhouette>"));
  // Shares spt_key with key.xml but has no silhouette element.
  Write(folder + "/objects/key2.xml", Desc("Object", "key2", "key", "<sprite>spt_key</sprite>"));
  Write(folder + "/objects/masked.xml",
        Desc("Object", "masked", "wall", "<sprite>spt_masked</sprite>"));
  Write(folder + "/images/masked.bin", "bmask");
  // Row by row this gives opaque white at the top left and bottom right, and fully transparent
  // pixels in the other two corners.
  const std::string png = Bytes(EncodePng(2, 2, {0xFFFFFFFFu, 0, 0, 0xFFFFFFFFu}));
  for (const char* name : {"lamp", "key", "masked"}) Write(folder + "/images/" + name + ".png", png);
  Write(folder + "/Objects.res",
        "Sprite spt_lamp { texture = \"" + folder + "/images/lamp.png\" }\n"
        "Sprite spt_key { texture = \"" + folder + "/images/key.png\" }\n"
        "Sprite spt_masked { texture = \"" + folder + "/images/masked.png\" }\n");
  Write(folder + "/main.res", "");
  Write(folder + "/Localization.xml", "<Localization></Localization>");
  Write(folder + "/Subs/sub0/game0.xml", "<Scene><fields></fields></Scene>");
  Write("Data/Scripts/Objects/Instruments.xml",
        "<Objects><Object>Data/Scripts/Objects/hammer.xml</Object></Objects>");
  Write("Data/Scripts/Objects/hammer.xml", Desc("Object", "hammer", "tool", "<sprite>spt_key</sprite>"));
  Write("Data/Scripts/Objects/Instruments.res", "");
  Write("Data/Scripts/Objects/global_objects.xml",
        "<Objects><Object>Data/Scripts/Objects/amulet.xml</Object>"
        "<Object>Data/Scripts/Objects/upper.xml</Object></Objects>");
  Write("Data/Scripts/Objects/amulet.xml",
        "<global_object><name>amulet</name><name_desc>d</name_desc>"
        "<parts><i>key</i><i>lamp</i></parts><sprite>s</sprite><desc>x</desc>"
        "<scores>5</scores></global_object>");
  // The root tag is capitalised here and lower case in amulet.xml, so a reader meets both
  // spellings.
  Write("Data/Scripts/Objects/upper.xml",
        "<Global_Object><name>upper</name><name_desc>d</name_desc><parts><i>bird</i></parts>"
        "<sprite>s</sprite><desc>x</desc><scores>5</scores></Global_Object>");
  Write("Data/Scripts/Game/Maps.xml",
        "<Levels><Level><mini_game>0</mini_game><name>forest</name></Level></Levels>");
}

// Writing a name again replaces its text in the map. The key is the exact string, so Remove must
// be given the same spelling.
void LocationFixture::Write(const std::string& name, const std::string& text) {
  m_Files[name] = text;
  m_Dir.Write(name, text);
}

// A name that was not written is no error: both the erase and the file removal then do nothing.
void LocationFixture::Remove(const std::string& name) {
  m_Files.erase(name);
  std::filesystem::remove(m_Dir.Path() / name);
}
