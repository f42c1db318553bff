// The particle manager over a started software-device engine and a stand-in
// virtual file system: the effect list and the difficulty, prototypes and
// duplicates, stops, retired emitters, drawing mapped to the screen, the
// engine adapters and the particle holder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/EngineInstallation.h"
#include "engine/GfxTestEngine.h"
#include "engine/ViewTransform.h"
#include "media/ParticleAtlasWrap.h"
#include "media/ParticleHolder.h"
#include "media/ParticleManager.h"
#include "platform/particles/EffectFile.h"
#include "support/PngFixture.h"
#include "xml/FakeVfs.h"

namespace {

// Exercises the particle manager, its texture atlases and the particle holder against an engine
// that keeps a copy of each quad drawn and tracks the empty textures still alive. The fixture
// installs that engine before it builds the manager, and takes them down in the opposite order.
// Tests write an effect list and effect files into the in-memory file system, create emitters by
// name, and move time on by hand with fixed steps. They then judge the outcome from emitter
// states, counts of file requests, recorded quads or pixels read back.
class QuadRecordingEngine : public GfxTestEngine {
 public:
  void Gfx_DrawQuad(const engQuadPrim* quad) override {
    quads.push_back(*quad);
    GfxTestEngine::Gfx_DrawQuad(quad);
  }
  // Textures made empty (the atlases) and not yet freed.
  engTextureHandle Texture_Create(int width, int height, bool dynamic) override {
    engTextureHandle made = GfxTestEngine::Texture_Create(width, height, dynamic);
    // A failed creation is left out, so the set holds only real textures that must be freed later.
    if (made) created.insert(made.Texture());
    return made;
  }
  void Texture_Free(engTextureHandle texture) override {
    // The key is erased before the handle is moved on, since a moved-from handle need not name its
    // texture any more. Textures that were never recorded are simply not found.
    created.erase(texture.Texture());
    GfxTestEngine::Texture_Free(std::move(texture));
  }
  std::vector<engQuadPrim> quads;
  // The pointers serve as keys only; the set owns no texture.
  std::set<gfxTexture*> created;
};

std::string Bytes(const std::vector<uint8_t>& bytes) {
  // Building from the iterator range keeps zero bytes, where a conversion through a C string would
  // stop at the first one.
  return std::string(bytes.begin(), bytes.end());
}

// A white 8 x 8 dot rising at 40 pixels a second, looping, 60 a second.
fxEffectDesc Rising() {
  fxEffectDesc effect;
  fxImageDesc image;
  image.fileName = "dot.png";
  image.width = image.height = 8;
  effect.images = {image};
  fxEmitterDesc emitter;
  emitter.loop = true;
  emitter.rate = {{0.0f, 60.0f}};
  fxTypeDesc type;
  // With equal limits each particle lives exactly one second and climbs 40 pixels. The frame
  // counts and pixel counts in the tests below are worked out from this.
  type.lifeMin = type.lifeMax = 1.0f;
  type.speedMin = type.speedMax = 40.0f;
  type.direction = 90.0f;
  type.size = {{0.0f, 8.0f}};
  type.blend = fxBlend::Additive;
  emitter.types = {type};
  // The file's last emitter is the effect; an earlier one is ignored.
  fxEmitterDesc ignored = emitter;
  ignored.name = "ignored";
  effect.emitters = {ignored, emitter};
  return effect;
}

// Gives each test a fresh engine, file system, profile list and view transform. The globals are
// reset both before and after a test, because several tests change them and would otherwise affect
// the next one.
class ParticleManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    FakeVfs::Reset();
    engine = new QuadRecordingEngine();
    m_Installation.emplace(engine);
    g_Engine = engine;
    ASSERT_TRUE(engine->Start(160, 120)) << engine->System_GetErrorText();
    // The effect names its image only as dot.png; the engine is asked for it under this folder.
    engine->files["Data/Sprites/fx_textures/dot.png"] =
        EncodePng(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu));
    g_ProfileManager.Clear();
    g_ViewTransform = CViewTransform();
    manager = std::make_unique<CParticleManager>();
    // The reader must be in place before the list is loaded, as both the list and the effect files
    // exist only in the fake file system.
    manager->SetFileReader(kFakeVfs);
  }
  void TearDown() override {
    // The manager goes first, while the engine is still installed, because its atlas textures have
    // to go back to that engine.
    manager.reset();
    g_ProfileManager.Clear();
    g_ViewTransform = CViewTransform();
    // Checked once the manager is gone, so a file buffer that it took and did not give back fails
    // whichever test caused it.
    EXPECT_EQ(FakeVfs::handedOut, FakeVfs::freed);
    g_Engine = nullptr;
    m_Installation.reset();
    // The engine is a plain pointer owned by the fixture; it is deleted only after the
    // installation that refers to it has ended.
    delete engine;
  }

  // Lists the effects (name, file, need_level) and serves one effect file
  // for each; then runs Init.
  void List(const std::vector<std::tuple<std::string, std::string, int>>& effects) {
    // Names and paths go into the XML unescaped, so they must not contain markup characters. Each
    // listed effect gets the same Rising() content, which leaves name, path and level as the only
    // differences.
    std::string xml = "<magic_particles><array>";
    for (const auto& [name, file, level] : effects) {
      xml += "<particle><name>" + name + "</name><dir>" + file + "</dir><need_level>" +
             std::to_string(level) + "</need_level></particle>";
      FakeVfs::files[file] = Bytes(fxWriteEffect(Rising()));
    }
    FakeVfs::files[kParticleListFile] = xml + "</array></magic_particles>";
    manager->Init();
  }
  // Without a value the profile list stays empty, which is the "no profile" case. Clearing first
  // means that repeated calls never leave more than one profile.
  static void SetDifficulty(std::optional<int> difficulty) {
    g_ProfileManager.Clear();
    if (!difficulty) return;
    TProfile profile;
    profile.name = u"player";
    profile.options.difficulty = *difficulty;
    g_ProfileManager.AddProfile(profile);
  }
  static int Reads(const std::string& file) {
    // Counts requests and not successes: asking for a file that is missing adds one as well.
    return int(std::count(FakeVfs::asked.begin(), FakeVfs::asked.end(), file));
  }

  QuadRecordingEngine* engine = nullptr;
  std::unique_ptr<CParticleManager> manager;

 private:
  // Declared before the installation, so it is built earlier and destroyed later than anything the
  // installation holds.
  DataRootFolder m_Root;
  std::optional<EngineInstallation> m_Installation;
};

TEST_F(ParticleManagerTest, TheListReadsEntriesWithTheirDefaults) {
  FakeVfs::files[kParticleListFile] =
      "<magic_particles><array>"
      "<particle><name>plain</name><dir>a.ptfx</dir></particle>"
      "<particle><name>set</name><dir>b.ptfx</dir><loop>0</loop><need_level>1</need_level>"
      "<hide_on_active_hint>3</hide_on_active_hint></particle>"
      "<particle><name>nodir</name></particle>"
      "<particle><name>set</name><dir>c.ptfx</dir></particle>"
      "</array></magic_particles>";
  ASSERT_TRUE(manager->LoadList(kParticleListFile));
  const TMagicEffectEntry* plain = manager->FindEffect("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->path, "a.ptfx");
  // The entry gave only a name and a path, so these three values are the defaults: looping,
  // need_level 2 and not hidden.
  EXPECT_TRUE(plain->loop);
  EXPECT_EQ(plain->need_level, 2);
  EXPECT_FALSE(plain->hide_on_active_hint);
  ASSERT_NE(manager->FindEffect("set"), nullptr);
  // "set" is listed twice, and the later entry with c.ptfx replaces the one with b.ptfx.
  EXPECT_EQ(manager->FindEffect("set")->path, "c.ptfx");
  // An entry without a path is dropped; looking up an empty or null name is allowed and finds
  // nothing.
  EXPECT_EQ(manager->FindEffect("nodir"), nullptr);
  EXPECT_EQ(manager->FindEffect(""), nullptr);
  EXPECT_EQ(manager->FindEffect(nullptr), nullptr);

  FakeVfs::files[kParticleListFile] = "<effects><array/></effects>";
  // A wrong root element makes the load fail, and the earlier list is gone too: "plain" was found
  // a moment ago and now is not.
  EXPECT_FALSE(manager->LoadList(kParticleListFile));
  EXPECT_EQ(manager->FindEffect("plain"), nullptr);
  EXPECT_EQ(manager->Create("plain"), FX_NO_EMITTER);
}

TEST_F(ParticleManagerTest, NeedLevelAgainstDifficulty) {
  List({{"easy", "fx/easy.ptfx", 0}, {"normal", "fx/normal.ptfx", 1}, {"hard", "fx/hard.ptfx", 2}});
  struct Case {
    std::optional<int> difficulty;
    bool easy, normal, hard;  // whether each effect is made
  };
  // An effect is made when its need_level is at least the difficulty. At difficulty 1, easy (0) is
  // refused while normal (1) and hard (2) are made; without a profile nothing is refused.
  for (const Case& c : {Case{std::nullopt, true, true, true}, Case{0, true, true, true},
                        Case{1, false, true, true}, Case{2, false, false, true}}) {
    SetDifficulty(c.difficulty);
    const std::string label = c.difficulty ? std::to_string(*c.difficulty) : "no profile";
    EXPECT_EQ(manager->Create("easy") != FX_NO_EMITTER, c.easy) << label;
    EXPECT_EQ(manager->Create("normal") != FX_NO_EMITTER, c.normal) << label;
    EXPECT_EQ(manager->Create("hard") != FX_NO_EMITTER, c.hard) << label;
  }
}

TEST_F(ParticleManagerTest, PreloadBypassesTheDifficulty) {
  List({{"normal", "fx/normal.ptfx", 1}});
  SetDifficulty(2);
  // Level 1 is below difficulty 2, so Create refuses this effect, yet Preload still reads its file
  // and keeps the prototype.
  manager->Preload("normal");
  EXPECT_EQ(Reads("fx/normal.ptfx"), 1);
  EXPECT_EQ(manager->Create("normal"), FX_NO_EMITTER);
  manager->Preload("normal");
  manager->Preload("unlisted");
  EXPECT_EQ(Reads("fx/normal.ptfx"), 1);
  SetDifficulty(0);
  // The lower difficulty lets the effect through, and it comes from the preloaded prototype: the
  // read count stays at 1.
  EXPECT_NE(manager->Create("normal"), FX_NO_EMITTER);
  EXPECT_EQ(Reads("fx/normal.ptfx"), 1);
}

TEST_F(ParticleManagerTest, TwoCreatesReadTheFileOnceAndGiveTwoEmitters) {
  List({{"rise", "fx/rise.ptfx", 2}});
  const int a = manager->Create("rise");
  const int b = manager->Create("rise");
  EXPECT_EQ(Reads("fx/rise.ptfx"), 1);
  ASSERT_NE(a, FX_NO_EMITTER);
  ASSERT_NE(b, FX_NO_EMITTER);
  EXPECT_NE(a, b);
  // Create only makes the emitter; it is not alive until Start, and starting one duplicate leaves
  // the other alone.
  EXPECT_FALSE(manager->IsAlive(a));
  manager->Start(a);
  EXPECT_TRUE(manager->IsAlive(a));
  EXPECT_FALSE(manager->IsAlive(b));
}

TEST_F(ParticleManagerTest, AFileThatFailsIsTriedAgainAndARefusedOneGivesNothing) {
  List({{"rise", "fx/rise.ptfx", 2}});
  const std::string good = FakeVfs::files["fx/rise.ptfx"];
  FakeVfs::files.erase("fx/rise.ptfx");
  EXPECT_EQ(manager->Create("rise"), FX_NO_EMITTER);
  // Cutting off the last byte gives a file that can be read but is refused as an effect.
  FakeVfs::files["fx/rise.ptfx"] = good.substr(0, good.size() - 1);
  EXPECT_EQ(manager->Create("rise"), FX_NO_EMITTER);
  FakeVfs::files["fx/rise.ptfx"] = good;
  EXPECT_NE(manager->Create("rise"), FX_NO_EMITTER);
  // One request each for the missing, the cut and the good file: a failure is not remembered, so a
  // later Create can still succeed.
  EXPECT_EQ(Reads("fx/rise.ptfx"), 3);
}

TEST_F(ParticleManagerTest, ShutdownGivesEverythingBackAndInitStartsAgain) {
  List({{"rise", "fx/rise.ptfx", 2}});
  const int before = manager->Create("rise");
  ASSERT_NE(before, FX_NO_EMITTER);
  manager->Start(before);
  manager->UpdateEmitter(0.5f, before);
  ASSERT_EQ(manager->Layer().AtlasCount(), 1u);
  ASSERT_EQ(engine->created.size(), 1u);
  manager->Shutdown();
  EXPECT_FALSE(manager->Layer().Exists(before));
  EXPECT_EQ(manager->Layer().AtlasCount(), 0u);
  EXPECT_TRUE(manager->RetiredGroups().empty());
  EXPECT_TRUE(engine->created.empty());  // the atlas texture went back to the engine

  manager->Init();
  const int after = manager->Create("rise");
  ASSERT_NE(after, FX_NO_EMITTER);
  EXPECT_GT(after, before);             // ids are never handed out twice
  EXPECT_EQ(Reads("fx/rise.ptfx"), 2);  // the prototype was given back too
  // Cycle after cycle, one atlas texture at most is alive.
  for (int cycle = 0; cycle < 3; ++cycle) {
    manager->Shutdown();
    manager->Init();
    ASSERT_NE(manager->Create("rise"), FX_NO_EMITTER);
  }
  // The last Create has no Shutdown after it, hence one texture. Had each cycle kept its texture,
  // there would be four: one from before the loop and three from within it.
  EXPECT_EQ(engine->created.size(), 1u);
}

TEST_F(ParticleManagerTest, StopsAndIsAlive) {
  List({{"rise", "fx/rise.ptfx", 2}});
  int id = manager->Create("rise");
  // A soft stop of an emitter that was never started has no particles to wait for, so it is
  // stopped at once.
  manager->Stop(id, false);
  EXPECT_EQ(manager->Layer().GetState(id), FX_STOPPED);
  manager->Start(id);
  manager->UpdateEmitter(0.5f, id);
  // On a playing emitter the same call only ends the emission; the particles already out live on,
  // and the emitter counts as alive until the last one dies.
  manager->Stop(id, false);
  EXPECT_EQ(manager->Layer().GetState(id), FX_INTERRUPTED);
  int frames = 0;
  while (manager->IsAlive(id)) {
    EXPECT_GT(manager->Layer().Emitter(id)->ParticleCount(), 0u);
    manager->UpdateEmitter(0.05f, id);
    ASSERT_LT(++frames, 40);
  }
  // The newest particle was born about when the stop came and lives one second, which is 20 steps
  // of 0.05 s. The bound of 19 leaves a step for rounding, and the limit of 40 ends a loop that
  // would not finish.
  EXPECT_GE(frames, 19);
  manager->Start(id);
  manager->UpdateEmitter(0.5f, id);
  // The hard stop removes the particles immediately, so no further update is needed before the
  // emitter is dead.
  manager->Stop(id, true);
  EXPECT_FALSE(manager->IsAlive(id));
  EXPECT_EQ(manager->Layer().Emitter(id)->ParticleCount(), 0u);
}

TEST_F(ParticleManagerTest, RetiredEmittersAreDeletedOnceTheyDie) {
  List({{"rise", "fx/rise.ptfx", 2}});
  const int playing = manager->Create("rise");
  const int stopped = manager->Create("rise");
  manager->Start(playing);
  manager->UpdateEmitter(0.5f, playing);
  // Retiring hands the emitter to group 1 and stops it softly, so it can fade out without its
  // former user.
  manager->Retire(playing, 1);
  manager->Retire(stopped, 1);
  EXPECT_EQ(manager->Layer().GetState(playing), FX_INTERRUPTED);
  EXPECT_EQ(manager->RetiredGroups().at(1), (std::vector<int>{playing, stopped}));

  // One update removes the emitter that was already dead, while the one with living particles
  // stays in its group.
  manager->UpdateAll(0.1f);
  EXPECT_FALSE(manager->Layer().Exists(stopped));
  EXPECT_EQ(manager->RetiredGroups().at(1), std::vector<int>{playing});
  int frames = 0;
  while (manager->Layer().Exists(playing)) {
    manager->RenderGroup(1);
    manager->UpdateAll(0.1f);
    ASSERT_LT(++frames, 20);
  }
  // Of the one-second life, 0.1 s went by in the update above, so about nine steps remain; eight
  // allows for rounding.
  EXPECT_GE(frames, 8);
  // The emptied group keeps its entry, or at() would throw here.
  EXPECT_TRUE(manager->RetiredGroups().at(1).empty());
}

TEST_F(ParticleManagerTest, RenderToScreenLeavesThePositionExact) {
  List({{"rise", "fx/rise.ptfx", 2}});
  int id = manager->Create("rise");
  const engVector place(123.456f, 78.9f);
  manager->SetPosition(id, &place, true);
  manager->Start(id);
  // Scale and offsets are uneven on purpose: moving the emitter to its screen place and back would
  // round each time, and over 1000 frames the exact comparison below would show the drift.
  g_ViewTransform.scale = 1.37f;
  g_ViewTransform.offsetX = 211.3f;
  g_ViewTransform.offsetY = -17.7f;
  for (int frame = 0; frame < 1000; ++frame) {
    manager->UpdateEmitter(0.016f, id);
    // Only the quads of the latest frame are kept for the checks after the loop.
    engine->quads.clear();
    manager->Render(id, nullptr, true);
  }
  engVector position;
  manager->GetPosition(id, position);
  EXPECT_EQ(position, place);
  // Drawn at the mapped place: the newest particle sits on the emitter.
  ASSERT_FALSE(engine->quads.empty());
  const engQuadPrim& newest = engine->quads.back();
  const engVector screen = g_ViewTransform.ToScreen(place);
  // Corners 0 and 2 lie opposite each other, so their mean is the centre. The vertical tolerance
  // is wider because a particle climbs 40 * 0.016 = 0.64 pixels a frame, about 0.88 after scaling
  // by 1.37.
  EXPECT_NEAR((newest.v[0].x + newest.v[2].x) / 2, screen.x, 0.5f);
  EXPECT_NEAR((newest.v[0].y + newest.v[2].y) / 2, screen.y, 1.5f);
  EXPECT_EQ(newest.blend, BLEND_ALPHAADD | BLEND_COLORMUL);
  EXPECT_EQ(newest.v[0].z, 0.5f);
}

TEST_F(ParticleManagerTest, CallsOnMissingEmittersDoNothingAndDeleteAlwaysGivesMinusOne) {
  List({{"rise", "fx/rise.ptfx", 2}});
  int live = manager->Create("rise");
  int stale = manager->Create("rise");
  // Delete overwrites the variable it is given, so a copy is passed and stale keeps the number of
  // an emitter that no longer exists.
  int deleted = stale;
  manager->Delete(deleted);
  // Three kinds of missing emitter: one deleted earlier, the "no emitter" value, and a number that
  // was not handed out here.
  for (int id : {stale, -1, 9999}) {
    manager->Start(id);
    manager->UpdateEmitter(0.1f, id);
    const engVector place(5, 5);
    manager->SetPosition(id, &place, false);
    engVector out(1, 2);
    manager->GetPosition(id, out);
    // For a missing emitter the output is left as it was, so callers must set it beforehand.
    EXPECT_EQ(out, engVector(1, 2));
    EXPECT_FALSE(manager->IsAlive(id));
    manager->Render(id, nullptr, true);
    int copy = id;
    manager->Delete(copy);
    EXPECT_EQ(copy, FX_NO_EMITTER);
  }
  manager->Delete(live);
  EXPECT_EQ(live, FX_NO_EMITTER);
  EXPECT_TRUE(engine->quads.empty());
}

TEST_F(ParticleManagerTest, AFireIsDrawnAboveItsEmitter) {
  List({{"fire", "fx/fire.ptfx", 2}});
  const int id = manager->Create("fire");
  const engVector place(80, 100);
  manager->SetPosition(id, &place, true);
  manager->Start(id);
  // Twenty steps of 0.05 s make one second, a full particle life, so the column has reached its
  // whole height of about 40 pixels.
  for (int i = 0; i < 20; ++i) manager->UpdateEmitter(0.05f, id);
  ASSERT_TRUE(engine->Gfx_BeginScene());
  engine->Gfx_Clear(0xFF000000u);
  manager->Render(id, nullptr, false);
  engine->Gfx_EndScene();
  int above = 0, below = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      // The clear colour has full alpha, so only the colour bits tell a drawn pixel from the
      // background.
      if ((engine->Pixel(x, y) & 0xFFFFFF) == 0) continue;
      (y < 96 ? above : below) += 1;
    }
  // The dot on the emitter at y 100 covers about 96 to 104, so rows under 96 count as above. The
  // column there is roughly 8 * 40 = 320 pixels against at most about 64 below.
  EXPECT_GT(above, 200);
  EXPECT_GT(above, 2 * below);
}

// The engine adapters on their own.
using ParticleAdapters = ParticleManagerTest;

// Copies a rectangle of a texture row by row. The pitch is counted in texels, so row j starts at j
// * pitch even where the texture is wider than the rectangle. If the lock fails the result is
// empty, and the callers' comparisons fail instead of reading through null.
std::vector<uint32_t> ReadTexels(Engine_Impl& engine, const engTextureHandle& texture, int x, int y,
                                 int w, int h) {
  int pitch = 0;
  const uint32_t* bits = engine.Texture_Lock(&texture, true, x, y, w, h, &pitch);
  std::vector<uint32_t> out;
  for (int j = 0; bits && j < h; ++j)
    out.insert(out.end(), bits + size_t(j) * pitch, bits + size_t(j) * pitch + w);
  engine.Texture_Unlock(&texture);
  return out;
}

TEST_F(ParticleAdapters, AnAtlasWithAnEmptyNameStartsEmpty) {
  MP_Atlas_WRAP atlas(64, 32, "");
  ASSERT_TRUE(atlas.Texture());
  EXPECT_EQ(engine->Texture_GetWidth(&atlas.Texture()), 64);
  EXPECT_EQ(engine->Texture_GetHeight(&atlas.Texture()), 32);
  const std::vector<uint32_t> texels = ReadTexels(*engine, atlas.Texture(), 0, 0, 64, 32);
  EXPECT_EQ(std::count(texels.begin(), texels.end(), 0u), 64 * 32);
  EXPECT_EQ(atlas.Quad().tex, atlas.Texture());
  atlas.ReleaseTexture();
  EXPECT_FALSE(atlas.Texture());
}

TEST_F(ParticleAdapters, AnImageIsScaledIntoItsRectangleByNearestNeighbour) {
  std::vector<uint32_t> grid(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      grid[size_t(y) * 32 + x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
  const std::vector<uint8_t> png = EncodePng(32, 32, grid);
  engine->files["Data/Sprites/fx_textures/grid.png"] = png;
  MP_Atlas_WRAP atlas(64, 64, "");
  fxImageChange change;
  change.x = 8;
  change.y = 4;
  change.width = change.height = 16;
  change.fileName = "grid.png";
  ASSERT_TRUE(atlas.LoadImage(change));
  std::vector<uint32_t> texels = ReadTexels(*engine, atlas.Texture(), 8, 4, 16, 16);
  ASSERT_EQ(texels.size(), 256u);
  // Going from 32 to 16 takes every second texel: target (3, 5) must equal source (6, 10), which
  // is 0xFF00060A. Exact equality rules out any blending of neighbours.
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i)
      ASSERT_EQ(texels[size_t(j) * 16 + i], grid[size_t(2 * j) * 32 + 2 * i]) << i << "," << j;
  // Outside the rectangle nothing changed.
  EXPECT_EQ(ReadTexels(*engine, atlas.Texture(), 7, 4, 1, 1), std::vector<uint32_t>{0u});

  // Carried bytes load the same way.
  fxImageChange embedded = change;
  // Columns 40 to 55 lie clear of the first image in columns 8 to 23, so its texels cannot pass
  // for the new ones.
  embedded.x = 40;
  embedded.fileName = "";
  // The change only points at the bytes, so png has to stay alive until LoadImage returns.
  embedded.data = png.data();
  embedded.size = uint32_t(png.size());
  ASSERT_TRUE(atlas.LoadImage(embedded));
  EXPECT_EQ(ReadTexels(*engine, atlas.Texture(), 40, 4, 16, 16), texels);
}

TEST_F(ParticleAdapters, AClearedRectangleReadsBackZero) {
  engine->files["Data/Sprites/fx_textures/dot.png"] =
      EncodePng(8, 8, std::vector<uint32_t>(64, 0xFF336699u));
  MP_Atlas_WRAP atlas(32, 32, "");
  fxImageChange change;
  change.x = change.y = 4;
  change.width = change.height = 8;
  change.fileName = "dot.png";
  ASSERT_TRUE(atlas.LoadImage(change));
  fxImageChange other = change;
  // The second image fills columns 16 to 23, beside the first in columns 4 to 11, and shows
  // whether the clear reaches too far.
  other.x = 16;
  ASSERT_TRUE(atlas.LoadImage(other));
  atlas.ClearRect(change);
  EXPECT_EQ(ReadTexels(*engine, atlas.Texture(), 4, 4, 8, 8), std::vector<uint32_t>(64, 0u));
  EXPECT_EQ(ReadTexels(*engine, atlas.Texture(), 16, 4, 8, 8),
            std::vector<uint32_t>(64, 0xFF336699u));
  EXPECT_TRUE(engine->quads.empty()) << "a clear draws nothing to the render target";
}

TEST_F(ParticleAdapters, AnImageThatCannotBeLoadedLeavesTheRectangle) {
  MP_Atlas_WRAP atlas(16, 16, "");
  fxImageChange change;
  change.width = change.height = 4;
  change.fileName = "missing.png";
  EXPECT_FALSE(atlas.LoadImage(change));
  EXPECT_EQ(ReadTexels(*engine, atlas.Texture(), 0, 0, 4, 4), std::vector<uint32_t>(16, 0u));
}

TEST_F(ParticleAdapters, TheAlphaLimitCapsTheColoursAlpha) {
  MP_Atlas_WRAP atlas(16, 16, "");
  fxVertexRecord record;
  record.argb = 0xC0FF8040u;
  struct Case {
    std::optional<int> limit;
    uint32_t colour;
  };
  for (const Case& c : {Case{std::nullopt, 0xC0FF8040u}, Case{255, 0xC0FF8040u},
                        Case{0x40, 0x40FF8040u}, Case{0, 0x00FF8040u}}) {
    engine->quads.clear();
    // A null limit means no cap. Otherwise the smaller alpha wins and the colour bits stay: 0xC0
    // under a limit of 0x40 becomes 0x40, where multiplying the two would give about 0x30.
    atlas.DrawParticle(record, c.limit ? &*c.limit : nullptr);
    ASSERT_EQ(engine->quads.size(), 1u);
    for (const engVtx& v : engine->quads[0].v)
      EXPECT_EQ(v.colour, c.colour) << std::hex << v.colour;
  }
  // With intensity off, the same particle is drawn with ordinary alpha blending instead of
  // additive.
  atlas.SetIntensity(false);
  atlas.DrawParticle(record, nullptr);
  EXPECT_EQ(engine->quads.back().blend, BLEND_ALPHABLEND | BLEND_COLORMUL);
  EXPECT_EQ(engine->quads.back().tex, atlas.Texture());
}

TEST_F(ParticleAdapters, TheHolderDestroysAnUnregisteredSystemAndNullsThePointer) {
  // The fixture's engine may already be counted, so the checks compare with this starting value
  // and not with zero.
  const int users = g_EngineRefCount;
  auto* system = new engSpriteParticles("none.psi", nullptr);
  EXPECT_EQ(g_EngineRefCount, users + 1);
  CParticleHolder holder;
  // The holder was never told of this system, yet it destroys it, which gives back the engine use
  // taken by the constructor.
  holder.Delete(&system);
  EXPECT_EQ(system, nullptr);
  EXPECT_EQ(g_EngineRefCount, users);
  // The pointer is null by now; both a null pointer and a null address are accepted, so a repeated
  // delete is harmless.
  holder.Delete(&system);
  holder.Delete(nullptr);
}

TEST_F(ParticleAdapters, TheHolderOpensItsResourceSetOnceUntilReleased) {
  CParticleHolder holder;
  holder.Load();
  engResourceSet* first = holder.Resources();
  ASSERT_NE(first, nullptr);
  // Loading again keeps the set that is already open, so pointers to it stay valid until Release.
  holder.Load();
  EXPECT_EQ(holder.Resources(), first);
  holder.Release();
  EXPECT_EQ(holder.Resources(), nullptr);
}

}  // namespace
