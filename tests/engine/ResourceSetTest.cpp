/*
 * Checks how an engResourceSet turns a script into sprites, sounds, fonts and other objects, and
 * when it loads, shares and frees them. The recording engine serves scripts and files from memory
 * and notes what is loaded, freed and logged. Where a script is used, it must be put into the
 * engine before the set is built, because the constructor parses it. Requests by name then create
 * objects, and the tests compare both the returned objects and the engine's lists. Those lists
 * keep growing until a test clears them, so several expectations depend on where the clearing
 * happens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BitmapFont.h"
#include "engine/FrameAnimation.h"
#include "engine/RecordingEngine.h"
#include "engine/ResourceSet.h"
#include "engine/SpriteParticles.h"
#include "engine/TextTable.h"
#include "engine/WarpMesh.h"

namespace {

using Strings = std::vector<std::string>;

// Gives the tests three texture files with distinct numbers, so that FakeTexture(0), (1) and (2)
// tell which file a handle came from.
class ResourceSetTest : public RecordingEngineTest {
 protected:
  void SetUp() override {
    RecordingEngineTest::SetUp();
    // With caching on, the engine holds a reference of its own to a loaded texture. The use counts
    // in the purge test include it.
    engine->cacheTextures = true;
    // This file measures 128 by 64, which are the divisors of the texture coordinates checked in
    // the sprite test.
    engine->AddTextureFile("Data/a.png", 0, {128, 64, 128, 64});
    engine->AddTextureFile("Data/b.png", 1, {64, 64, 64, 64});
    engine->AddTextureFile("Data/loose.png", 2, {32, 32, 32, 32});
  }

  // Reaches the descriptor through Find, which neither loads the file nor adds a reference, so a
  // test can look at an unloaded texture or read an exact use count. The result is null when the
  // name is not declared, so tests assert on it where that is in question.
  RTexture* Texture(engResourceSet& set, const char* name) {
    return static_cast<RTexture*>(set.Find(RES_TEXTURE, name));
  }
  // Adds up the matches, so repeated loads of one name all count: 1 means that later requests
  // shared the texture, 2 that it was loaded again.
  size_t LoadsOf(const std::string& name) const {
    size_t n = 0;
    for (const auto& load : engine->textureLoads) n += load.name == name;
    return n;
  }
};

}  // namespace

TEST_F(ResourceSetTest, SpritesAreMadeOnFirstRequestAndShared) {
  // The rect is left, top, width and height: 16, 8, 32, 16 reaches from x 16 to 48, which is where
  // the 48 / 128 below comes from.
  engine->files["main.res"] =
      "Texture a { filename = \"Data/a.png\" }\n"
      "Sprite s { texture = a rect = 16, 8, 32, 16 hotspot = 4, 2 color = 80FF0000\n"
      "  zorder = 0.25 blendmode = COLORADD flip = true, false }\n"
      "Sprite loose { texture = \"Data/loose.png\" rect = 0, 0, 8, 8 }\n";
  engResourceSet set("main.res");
  EXPECT_TRUE(engine->textureLoads.empty()) << "nothing is created by the parse";

  engQuadSprite* s = set.GetSprite("s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(set.GetSprite("s"), s);
  EXPECT_EQ(LoadsOf("Data/a.png"), 1u);
  EXPECT_EQ(s->quad.tex.Texture(), RecordingEngine::FakeTexture(0));
  EXPECT_EQ(s->width, 32.0f);
  EXPECT_EQ(s->height, 16.0f);
  EXPECT_EQ(s->hotX, 4.0f);
  EXPECT_EQ(s->hotY, 2.0f);
  EXPECT_EQ(s->quad.blend, 3);
  EXPECT_TRUE(s->flipX);
  EXPECT_FALSE(s->flipY);
  // Colour and depth are stored per corner, so all of them have to carry the script's values.
  for (const engVtx& v : s->quad.v) {
    EXPECT_EQ(v.colour, 0x80FF0000u);
    EXPECT_EQ(v.z, 0.25f);
  }
  // Flipped in x: the left corners take the rectangle's right edge.
  EXPECT_FLOAT_EQ(s->quad.v[0].tx, 48.0f / 128.0f);
  // The right corner takes the left edge, 16, in exchange. The y coordinate keeps the top edge, 8,
  // because the second flip flag is false.
  EXPECT_FLOAT_EQ(s->quad.v[1].tx, 16.0f / 128.0f);
  EXPECT_FLOAT_EQ(s->quad.v[0].ty, 8.0f / 64.0f);

  // An undeclared texture name is loaded as a file and declared on the spot.
  engQuadSprite* loose = set.GetSprite("loose");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->quad.tex.Texture(), RecordingEngine::FakeTexture(2));
  ASSERT_NE(Texture(set, "Data/loose.png"), nullptr);

  // An unknown name and a name declared under another type both give null, and neither is logged.
  // Names are looked up per type, so sprite s is no animation or font.
  EXPECT_EQ(set.GetSprite("none"), nullptr);
  EXPECT_EQ(set.GetAnimation("s"), nullptr);
  EXPECT_EQ(set.GetFont("s"), nullptr);
  EXPECT_TRUE(engine->log.empty());
}

TEST_F(ResourceSetTest, FreeSpriteMakesTheNextRequestCreateAFreshSprite) {
  engine->files["main.res"] =
      "Sprite s { texture = \"Data/a.png\" rect = 0,0,8,8 hotspot = 1,1 }\n"
      "Animation a { texture = \"Data/a.png\" rect = 0,0,8,8 }\n";
  engResourceSet set("main.res");
  engQuadSprite* s = set.GetSprite("s");
  ASSERT_NE(s, nullptr);
  // The changed hotspot marks this very object: 99 means it is still alive, 1 means it was built
  // anew from the script. Comparing pointers would not do, since a new sprite may land at the old
  // address.
  s->hotX = 99.0f;
  engFrameAnimation* a = set.GetAnimation("a");
  ASSERT_NE(a, nullptr);

  set.FreeSprite(nullptr);
  // This sprite lives on the stack and was not made by the set, so FreeSprite must compare
  // pointers before it deletes anything.
  engQuadSprite other(engTextureHandle(), 0, 0, 1, 1);
  set.FreeSprite(&other);
  set.FreeSprite(a);  // animations are not in the sprite list
  EXPECT_EQ(set.GetSprite("s")->hotX, 99.0f);
  EXPECT_EQ(set.GetAnimation("a"), a);

  set.FreeSprite(s);
  EXPECT_EQ(set.GetSprite("s")->hotX, 1.0f);
  EXPECT_EQ(LoadsOf("Data/a.png"), 1u) << "the texture stays declared";
}

TEST_F(ResourceSetTest, PurgeUnusedTexturesFreesTexturesNobodyElseHolds) {
  engine->files["main.res"] =
      "Texture a { filename = \"Data/a.png\" }\n"
      "Texture b { filename = \"Data/b.png\" }\n"
      "Sprite s { texture = b rect = 0,0,8,8 }\n";
  engResourceSet set("main.res");
  EXPECT_TRUE(set.GetTexture("a"));        // a held by the cache and its descriptor: 2
  EXPECT_NE(set.GetSprite("s"), nullptr);  // b also by the sprite: 3
  // Two references, cache and descriptor, are the mark of an unused texture. At 2, a goes in the
  // purge below, while b at 3 stays.
  EXPECT_EQ(Texture(set, "a")->texture.UseCount(), 2);
  EXPECT_EQ(Texture(set, "b")->texture.UseCount(), 3);

  set.PurgeUnusedTextures();
  EXPECT_EQ(engine->freedTextures, std::vector{RecordingEngine::FakeTexture(0)});
  // The descriptor itself survives with an empty handle, which is what lets the next request load
  // the file again by its declared name.
  EXPECT_FALSE(Texture(set, "a")->texture);
  EXPECT_EQ(engine->CachedUses(0), 0);
  EXPECT_EQ(Texture(set, "b")->texture.UseCount(), 3);

  // A freed texture loads again on the next request.
  EXPECT_EQ(set.GetTexture("a").Texture(), RecordingEngine::FakeTexture(0));
  EXPECT_EQ(LoadsOf("Data/a.png"), 2u);

  // Once the sprite goes, b is unused as well.
  set.FreeSprite(set.GetSprite("s"));
  set.PurgeUnusedTextures();
  EXPECT_FALSE(Texture(set, "b")->texture);
}

TEST_F(ResourceSetTest, TexturesOnRequest) {
  // Without a script the set starts empty, so whatever Find returns below was declared by the
  // requests themselves.
  engResourceSet set;
  // The 4 is the resource group, and it is kept in the new descriptor. Later requests without a
  // group find that descriptor and load nothing.
  engTextureHandle loose = set.GetTexture("Data/loose.png", 4);
  EXPECT_EQ(loose.Texture(), RecordingEngine::FakeTexture(2));
  RTexture* declared = Texture(set, "Data/loose.png");
  ASSERT_NE(declared, nullptr);
  EXPECT_EQ(declared->fileName, "Data/loose.png");
  EXPECT_EQ(declared->resgroup, 4);
  EXPECT_FALSE(declared->mipmap);
  EXPECT_TRUE(set.GetTexture("Data/loose.png"));
  EXPECT_EQ(LoadsOf("Data/loose.png"), 1u);

  // A missing file declares nothing, so the next request tries again.
  EXPECT_FALSE(set.GetTexture("Data/none.png"));
  EXPECT_FALSE(set.GetTexture("Data/none.png"));
  EXPECT_EQ(LoadsOf("Data/none.png"), 2u);
  EXPECT_EQ(Texture(set, "Data/none.png"), nullptr);
}

TEST_F(ResourceSetTest, NamesOutsideTheDataRootAreRefused) {
  // The files are really registered with the engine, so a request that got through would succeed.
  // The empty load and call lists below therefore show that the names are refused before the
  // engine is asked. The names cover a leading parent step, one in the middle of a path, an
  // absolute path and a drive letter.
  engine->AddTextureFile("../a.png", 3, {8, 8, 8, 8});
  engine->AddTextureFile("/tmp/a.png", 4, {8, 8, 8, 8});
  engine->files["/etc/table.txt"] = "[ENGINESTRINGTABLE]\nx = \"secret\"";
  engine->soundFiles["C:\\s.wav"] = 5;
  engine->files["main.res"] =
      "Texture t { filename = \"Data/../../a.png\" }\nSprite s { texture = \"/tmp/a.png\" }\n";
  engResourceSet set("main.res");
  EXPECT_FALSE(set.GetTexture("../a.png"));
  EXPECT_FALSE(set.GetTexture("t"));
  // Refusing the texture does not refuse the sprite: it is still made, with an empty handle. The
  // string table below likewise exists but holds no strings.
  EXPECT_FALSE(set.GetSprite("s")->quad.tex);
  EXPECT_EQ(set.GetEffect("C:\\s.wav"), 0u);
  EXPECT_EQ(set.GetStringTable("/etc/table.txt")->GetString("x"), nullptr);
  EXPECT_TRUE(engine->textureLoads.empty());
  EXPECT_TRUE(engine->calls.empty());
  // The log follows the order of the requests and gives the file name, not the resource name: t is
  // reported as Data/../../a.png.
  EXPECT_EQ(engine->log,
            (Strings{"Can't load resource: ../a.png", "Can't load resource: Data/../../a.png",
                     "Can't load resource: /tmp/a.png", "Can't load resource: C:\\s.wav",
                     "Can't load resource: /etc/table.txt"}));
}

TEST_F(ResourceSetTest, SoundsTargetsAndFilesAreMadeOnRequestAndFreedInListOrder) {
  // The numbers are the handles the engine hands out for each file, so they reappear in the Get
  // results and in the Free calls.
  engine->soundFiles = {{"s.wav", 11}, {"m.xm", 12}, {"st.ogg", 13}, {"x.wav", 21}};
  engine->files["blob.bin"] = "bytes";
  engine->files["main.res"] =
      "Sound s { filename = s.wav }\nMusic m { filename = m.xm amplify = 70 }\n"
      "Stream st { filename = st.ogg }\nTarget g { size = 64, 32 zbuffer = true }\n"
      "Resource r { filename = blob.bin }\n";
  {
    engResourceSet set("main.res");
    EXPECT_TRUE(engine->calls.empty());
    // Group 0 stands for all groups here. The file resource r is loaded as well but leaves no
    // entry in the calls, as it is read from the engine's files.
    EXPECT_TRUE(set.Precache(0));
    EXPECT_EQ(engine->calls,
              (Strings{"Effect_Load s.wav", "Music_Load m.xm", "Music_SetAmplify 12 70",
                       "Stream_Load st.ogg", "Target_Create 64x32 depth"}));
    EXPECT_EQ(set.GetTarget("g"), reinterpret_cast<engRenderTarget*>(1));
    EXPECT_EQ(set.GetEffect("s"), 11u);
    EXPECT_EQ(set.GetMusic("m"), 12u);
    EXPECT_EQ(set.GetStream("st"), 13u);
    // Building a string from the bare pointer needs a zero byte after the file's five bytes.
    EXPECT_EQ(std::string(static_cast<const char*>(set.GetResource("r"))), "bytes");

    // Undeclared names load their file and are declared under the name.
    engine->calls.clear();
    EXPECT_EQ(set.GetEffect("x.wav", 3), 21u);
    EXPECT_EQ(set.GetEffect("x.wav"), 21u);
    // A failed load leaves no descriptor, so both requests reach the engine, whereas x.wav above
    // was loaded once for two requests.
    EXPECT_EQ(set.GetMusic("none.xm"), 0u);
    EXPECT_EQ(set.GetMusic("none.xm"), 0u);
    EXPECT_EQ(engine->calls,
              (Strings{"Effect_Load x.wav", "Music_Load none.xm", "Music_Load none.xm"}));
    ASSERT_NE(set.Find(RES_EFFECT, "x.wav"), nullptr);
    EXPECT_EQ(set.Find(RES_EFFECT, "x.wav")->resgroup, 3);
    EXPECT_EQ(set.Find(RES_MUSIC, "none.xm"), nullptr);
    EXPECT_EQ(set.GetResource("blob.bin"), set.GetResource("blob.bin"));
    EXPECT_EQ(set.GetResource("none.bin"), nullptr);
    // Cleared just before the scope ends, so that only the frees made by the set's destructor
    // remain.
    engine->calls.clear();
  }
  // Effect 21 was declared last yet is freed first: a resource declared on request goes in front
  // of the script's own in its list.
  EXPECT_EQ(engine->calls, (Strings{"Effect_Free 21", "Effect_Free 11", "Music_Free 12",
                                    "Stream_Free 13", "Target_Free 1"}));
}

TEST_F(ResourceSetTest, PrecacheStopsAtTheFirstFailureOfTheGroup) {
  engine->soundFiles = {{"e1.wav", 1}, {"e2.wav", 2}};
  engine->files["r2.bin"] = "r2";
  engine->files["main.res"] =
      "Sound e1 { filename = e1.wav resgroup = 1 }\n"
      "Sound e2 { filename = e2.wav resgroup = 2 }\n"
      "Resource r2 { filename = r2.bin resgroup = 2 }\n"
      "Texture t2 { filename = \"Data/a.png\" resgroup = 2 }\n"
      "Sprite s1 { texture = \"Data/b.png\" resgroup = 1 }\n"
      "Sprite s2 { texture = t2 resgroup = 2 }\n";
  engResourceSet set("main.res");
  // The descriptors are read directly because asking through a Get function would create the very
  // objects whose absence is checked.
  auto* r2 = static_cast<RResource*>(set.Find(RES_RESOURCE, "r2"));
  auto* s1 = static_cast<RSprite*>(set.Find(RES_SPRITE, "s1"));
  auto* s2 = static_cast<RSprite*>(set.Find(RES_SPRITE, "s2"));

  // Lists go resources, textures, sounds...: the texture (whose Get gives
  // nothing) stops the walk after the resource.
  EXPECT_FALSE(set.Precache(2));
  EXPECT_NE(r2->handle, nullptr);
  EXPECT_TRUE(engine->calls.empty());
  EXPECT_EQ(s2->handle, nullptr);
  EXPECT_TRUE(engine->textureLoads.empty());

  // Group 1 declares no texture of its own, since s1 names its file directly, so nothing stops
  // this walk.
  EXPECT_TRUE(set.Precache(1));
  EXPECT_EQ(engine->calls, Strings{"Effect_Load e1.wav"});
  EXPECT_NE(s1->handle, nullptr);

  // Purge frees only the group asked for; 0 frees all.
  EXPECT_EQ(set.GetEffect("e2"), 2u);
  engine->calls.clear();
  set.Purge(2);
  EXPECT_EQ(r2->handle, nullptr);
  EXPECT_EQ(engine->calls, Strings{"Effect_Free 2"});
  EXPECT_NE(s1->handle, nullptr);
  set.Purge(0);
  // The calls were not cleared in between, so the second purge adds only effect 1. Effect 2 is not
  // freed twice.
  EXPECT_EQ(engine->calls, (Strings{"Effect_Free 2", "Effect_Free 1"}));
  EXPECT_EQ(s1->handle, nullptr);
  EXPECT_EQ(engine->freedTextures, std::vector{RecordingEngine::FakeTexture(1)});
}

TEST_F(ResourceSetTest, AnimationsAndFontsTakeTheirDeclaredSettings) {
  // The bitmap name is taken relative to the font's folder, so a.png means Fonts/a.png and not
  // Data/a.png. The character code is hexadecimal: 41 is 65, the letter A looked up below.
  engine->files["Fonts/f.fnt"] =
      "[ENGINEFONT]\r\nBitmap = a.png\r\nChar = 41, 0, 0, 10, 20, 1, 2\r\n";
  engine->AddTextureFile("Fonts/a.png", 5, {64, 64, 64, 64});
  engine->files["main.res"] =
      "Animation a { texture = \"Data/a.png\" rect = 0,0,32,16 frames = 4 fps = 8\n"
      "  mode = REVERSE min_limit = 1 max_limit = 3 hotspot = 2,2 color = 7FFFFFFF }\n"
      "Animation still { frames = 0 }\nAnimation stopped { fps = 0 }\n"
      "Font f { filename = \"Fonts/f.fnt\" color = FF00FF00 zorder = 0.2 blendmode = COLORADD\n"
      "  scale = 2 proportion = 1.5 rotation = 0.5 tracking = 3 spacing = 1.25 }\n";
  engResourceSet set("main.res");
  engFrameAnimation* a = set.GetAnimation("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->frameCount, 4);
  EXPECT_FLOAT_EQ(a->frameTime, 1.0f / 8.0f);
  EXPECT_EQ(a->mode, ANIM_REVERSE | ANIM_LOOP);
  // With four frames numbered from 0, reverse play begins at 4 - 1 = 3.
  EXPECT_EQ(a->currentFrame, 3) << "SetMode restarts on the mode's first frame";
  EXPECT_EQ(a->pauseMin, 1.0f);
  EXPECT_EQ(a->pauseMax, 3.0f);
  EXPECT_EQ(a->hotX, 2.0f);
  EXPECT_EQ(a->quad.v[2].colour, 0x7FFFFFFFu);

  // Counts and rates that could never step are refused where they are read:
  // the animation keeps its default.
  ASSERT_NE(set.GetAnimation("still"), nullptr);
  EXPECT_EQ(set.GetAnimation("still")->frameCount, 1);
  ASSERT_NE(set.GetAnimation("stopped"), nullptr);
  EXPECT_FLOAT_EQ(set.GetAnimation("stopped")->frameTime, 1.0f / 12.0f);

  engBitmapFont* f = set.GetFont("f");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(set.GetFont("f"), f);
  EXPECT_NE(f->GetGlyph(u'A'), nullptr);
  EXPECT_EQ(f->GetColor(), 0xFF00FF00u);
  EXPECT_EQ(f->GetZ(), 0.2f);
  EXPECT_EQ(f->GetBlendMode(), 3);
  EXPECT_EQ(f->scale, 2.0f);
  EXPECT_EQ(f->proportion, 1.5f);
  EXPECT_EQ(f->rotation, 0.5f);
  EXPECT_EQ(f->tracking, 3.0f);
  EXPECT_EQ(f->spacing, 1.25f);
  EXPECT_EQ(engine->log, (Strings{"main.res, line 3: Value '0' out of range; the default kept.",
                                  "main.res, line 4: Value '0' out of range; the default kept."}));
}

TEST_F(ResourceSetTest, ChangeScriptForgetsEverythingAndCanReadTheSameScript) {
  engine->files["main.res"] = "Include inc.res\nSprite s { texture = \"Data/a.png\" }\n";
  engine->files["inc.res"] = "Sprite i {}\n";
  engine->files["other.res"] = "Sprite o {}\n";
  engResourceSet set("main.res");
  ASSERT_NE(set.GetSprite("s"), nullptr);
  set.ChangeScript("other.res");
  EXPECT_EQ(set.GetSprite("s"), nullptr);
  EXPECT_EQ(set.GetSprite("i"), nullptr);
  EXPECT_NE(set.GetSprite("o"), nullptr);
  EXPECT_EQ(engine->freedTextures, std::vector{RecordingEngine::FakeTexture(0)});
  // Both main.res and inc.res were read before. The include has to be followed again, so no memory
  // of files already read may survive the change of script.
  set.ChangeScript("main.res");
  EXPECT_NE(set.GetSprite("i"), nullptr);
  EXPECT_EQ(set.GetSprite("o"), nullptr);
  set.ChangeScript(nullptr);
  EXPECT_EQ(set.GetSprite("s"), nullptr);
  EXPECT_TRUE(engine->log.empty());
}

TEST_F(ResourceSetTest, StringTablesDeclaredOrOnRequest) {
  engine->files["texts.txt"] = "[ENGINESTRINGTABLE]\r\ntitle = \"Hello\"\r\n";
  engine->files["main.res"] = "StringTable t { filename = texts.txt }\n";
  engResourceSet set("main.res");
  engTextTable* t = set.GetStringTable("t");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(set.GetStringTable("t"), t);
  EXPECT_STREQ(t->GetString("title"), "Hello");

  // A missing file still declares an (empty) table, once.
  engTextTable* none = set.GetStringTable("none.txt", 2);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetString("title"), nullptr);
  EXPECT_EQ(set.GetStringTable("none.txt"), none);
  EXPECT_EQ(set.Find(RES_STRINGTABLE, "none.txt")->resgroup, 2);
  EXPECT_EQ(set.GetStringTable("texts.txt")->GetString("title"), std::string("Hello"));
}

TEST_F(ResourceSetTest, ParticleSystemsAndDistortionMeshes) {
  std::string record(128, '\0');
  // Particle life 10 s at both ends (bytes 12 and 16, little-endian float).
  for (size_t at : {14u, 18u}) record[at] = '\x20', record[at + 1] = '\x41';
  engine->files["fx.psi"] = record;
  engine->files["short.psi"] = record.substr(0, 100);
  engine->files["main.res"] =
      "Sprite spark { texture = \"Data/b.png\" rect = 0,0,8,8 }\n"
      "Particle p { filename = fx.psi sprite = spark }\n"
      "Particle bad { filename = short.psi sprite = spark }\n"
      "Distortion d { texture = \"Data/a.png\" rect = 0,0,64,32 mesh = 4, 3 color = 80FFFFFF\n"
      "  zorder = 0.25 blendmode = COLORADD }\n"
      "Distortion thin { mesh = 1, 5 }\n";
  engResourceSet set("main.res");

  engSpriteParticles* p = set.GetParticleSystem("p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(set.GetParticleSystem("p"), p);
  EXPECT_EQ(p->info.sprite, set.GetSprite("spark"));
  EXPECT_EQ(p->info.particleLifeMax, 10.0f);
  EXPECT_EQ(set.GetParticleSystem("bad"), nullptr);

  engWarpMesh* d = set.GetDistortionMesh("d");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(set.GetDistortionMesh("d"), d);
  EXPECT_EQ(d->columns, 4);
  EXPECT_EQ(d->rows, 3);
  EXPECT_EQ(d->quad.tex.Texture(), RecordingEngine::FakeTexture(0));
  EXPECT_EQ(d->quad.blend, 3);
  // This is the width of the rect, 64, not that of the 128 wide texture.
  EXPECT_EQ(d->texWidth, 64.0f);
  // Columns and rows count from 0, so (3, 2) is the last node of the 4 by 3 grid and shows that
  // the colour reached the far corner.
  EXPECT_EQ(d->GetColor(3, 2), 0x80FFFFFFu);
  EXPECT_EQ(d->GetZ(1, 1), 0.25f);
  ASSERT_NE(set.GetDistortionMesh("thin"), nullptr);
  // Only the refused value falls back: 1 column becomes the default 2, while the 5 rows are kept.
  EXPECT_EQ(set.GetDistortionMesh("thin")->columns, 2);
  EXPECT_EQ(set.GetDistortionMesh("thin")->rows, 5);

  // The mesh error comes first because it arises during the parse. The particle file is not read
  // until its system is requested.
  EXPECT_EQ(engine->log, (Strings{"main.res, line 6: Value '1' out of range; the default kept.",
                                  "Particle system short.psi has incorrect format."}));
}
