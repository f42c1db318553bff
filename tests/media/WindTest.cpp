// Wind over a started software-device engine: where the particles are
// scattered, where they re-enter, how fast they fall at different frame
// rates, the sprites made from the images, the declarations, and the back
// layer that drives an attached wind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/EngineInstallation.h"
#include "engine/GfxTestEngine.h"
#include "engine/SceneState.h"
#include "engine/ViewTransform.h"
#include "media/BackScreen.h"
#include "media/WindEffect.h"
#include "media/WindManager.h"
#include "support/PngFixture.h"
#include "xml/FakeVfs.h"

namespace {

// Quads are copied and then passed on to the base engine, while log lines are only kept in a list,
// so tests can check both after the calls.
class WindEngine : public GfxTestEngine {
 public:
  void Gfx_DrawQuad(const engQuadPrim* quad) override {
    quads.push_back(*quad);
    GfxTestEngine::Gfx_DrawQuad(quad);
  }
  // The implicit this counts as argument 1 for the attribute, so the format string is argument 2
  // and the checked arguments begin at 3.
  __attribute__((format(printf, 2, 3))) void System_Log(const char* format, ...) override {
    char text[512];
    va_list args;
    va_start(args, format);
    // The size limit cuts a longer message to 511 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log.emplace_back(text);
  }
  std::vector<engQuadPrim> quads;
  std::vector<std::string> log;
};

// Encodes an opaque white image. The string is built from iterators, not from a C string, so zero
// bytes inside the PNG data don't end it early.
std::string Png(int width, int height) {
  const std::vector<uint8_t> bytes =
      EncodePng(width, height, std::vector<uint32_t>(size_t(width) * height, 0xFFFFFFFFu));
  return std::string(bytes.begin(), bytes.end());
}

class Wind : public testing::Test {
 protected:
  void SetUp() override {
    FakeVfs::Reset();
    engine = new WindEngine();
    m_Installation.emplace(engine);
    g_Engine = engine;
    // A fatal failure here skips the test body, but TearDown still runs and takes the engine down.
    ASSERT_TRUE(engine->Start(160, 120)) << engine->System_GetErrorText();
    // The fixed seed repeats the same scatter on each run, so the range and spread checks don't
    // vary.
    engine->Random_Seed(77);
    engine->delta = 1.0f / 60.0f;
    g_ViewTransform = CViewTransform();
    g_ViewTransform.boundX = 1000.0f;
    g_ViewTransform.boundY = 600.0f;
  }
  void TearDown() override {
    // The effect is emptied first, while the engine is still up and before the file buffers are
    // counted.
    wind.Clear();
    g_ViewTransform = CViewTransform();
    EXPECT_EQ(FakeVfs::handedOut, FakeVfs::freed);
    g_Engine = nullptr;
    // The installation was built on the engine pointer, so it ends before the engine is deleted.
    m_Installation.reset();
    delete engine;
  }

  // An effect of one untextured sprite scattered by the description.
  void ScatterOne(const TWindStruct& description) {
    // The sprite goes in before Scatter because particles point at entries of wind.sprites. Each
    // call adds another sprite and density counts per sprite, so a test that calls this repeatedly
    // must Clear in between.
    wind.sprites.push_back(std::make_unique<engQuadSprite>(engTextureHandle(), 0, 0, 8, 8));
    wind.Scatter(description);
  }
  // Positive gravity moves particles down towards larger y, negative moves them up, and zero
  // leaves them hanging.
  static TWindStruct Falling(float gravity, int density = 1) {
    TWindStruct description;
    description.gravity = {0.0f, gravity};
    description.density = density;
    return description;
  }
  static TWindStruct InRect(float gravity) {
    TWindStruct description = Falling(gravity);
    description.nostandart = true;
    // The order is left, top, right, bottom: x runs from 100 to 400 and y from 50 to 300.
    description.rect = {100, 50, 400, 300};
    return description;
  }

  // Owned by the fixture through a raw pointer: made in SetUp, deleted in TearDown.
  WindEngine* engine = nullptr;
  CWindEffect wind;

 private:
  DataRootFolder m_Root;
  std::optional<EngineInstallation> m_Installation;
};

TEST_F(Wind, ScatterPlacesEveryParticleByGravityAndArea) {
  struct Case {
    const char* label;
    TWindStruct description;
    float scale;
    float left, right, top, bottom;  // where the particles lie, in the area's units
  };
  const Case cases[] = {
      {"falling: above the area", Falling(2.0f, 200), 1.0f, 0, 1000, -600, 0},
      {"rising: below the area", Falling(-1.0f, 200), 1.0f, 0, 1000, 600, 1200},
      {"hanging: above the area", Falling(0.0f, 200), 1.0f, 0, 1000, -600, 0},
      {"falling in the rect: inside it",
       [] {
         TWindStruct d = InRect(2.0f);
         d.density = 200;
         return d;
       }(),
       1.0f, 100, 400, 50, 300},
      {"at view scale 2 the world is half", Falling(2.0f, 200), 2.0f, 0, 1000, -600, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    wind.Clear();
    g_ViewTransform.scale = c.scale;
    ScatterOne(c.description);
    ASSERT_EQ(wind.particles.size(), 200u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    int swaying = 0;
    for (const TWindParticle& p : wind.particles) {
      // Positions are in world units, so they are multiplied back by the scale. At scale 2 the
      // 1000 wide area spans 0 to 500 in the world, and x = 500 counts as 1000 here.
      minX = std::min(minX, p.x * c.scale), maxX = std::max(maxX, p.x * c.scale);
      minY = std::min(minY, p.y * c.scale), maxY = std::max(maxY, p.y * c.scale);
      EXPECT_EQ(p.rotation, 0.0f);
      EXPECT_EQ(p.alpha, 0.0f);
      EXPECT_EQ(p.sprite, wind.sprites[0].get());
      swaying += p.swayDirection;
    }
    EXPECT_GE(minX, c.left);
    EXPECT_LE(maxX, c.right);
    EXPECT_GE(minY, c.top);
    EXPECT_LE(maxY, c.bottom);
    // Spread over the range, not bunched at one end.
    EXPECT_LT(minY, c.top + (c.bottom - c.top) * 0.1f);
    // For the range -600 to 0, the lowest y must be under -540 and the highest over -60.
    EXPECT_GT(maxY, c.bottom - (c.bottom - c.top) * 0.1f);
    // If all 200 directions were 0 the sum would be 0, and if all were 1 it would be 200; the
    // bounds demand a real mix.
    EXPECT_GT(swaying, 50);
    EXPECT_LT(swaying, 150);
    EXPECT_EQ(wind.gravity, c.description.gravity);
  }
}

TEST_F(Wind, ParticlesReEnterAtTheOtherSide) {
  struct Case {
    const char* label;
    TWindStruct description;
    float startY;                    // just before the edge
    // Falling particles without a rect return within one area height above the top; with it,
    // within 20 of its top, 50. Rising ones return between the bottom and twice the bottom: 600 to
    // 1200, or 300 to 600 with the rect.
    std::optional<float> low, high;  // the new y's range; none: no re-entry
    bool alphaRestarts;
  };
  const Case cases[] = {
      {"falling past bottom + 20", Falling(2.0f), 619.0f, -600.0f, 0.0f, false},
      {"falling past the rect's bottom + 20", InRect(2.0f), 319.0f, 30.0f, 70.0f, true},
      {"rising past the top", Falling(-1.0f), 0.5f, 600.0f, 1200.0f, false},
      {"rising past the top with the rect", InRect(-1.0f), 0.5f, 300.0f, 600.0f, false},
      {"hanging never re-enters", Falling(0.0f), 5000.0f, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    wind.Clear();
    ScatterOne(c.description);
    TWindParticle& p = wind.particles[0];
    p.y = c.startY;
    p.alpha = 100.0f;
    // One update moves y by the gravity at this frame time: 619 becomes 621, past 600 + 20; 319
    // becomes 321, past 300 + 20; and 0.5 becomes -0.5, past 0.
    wind.Update(0.0f);
    if (!c.low) {
      EXPECT_NEAR(p.y, c.startY, 1e-3f);
      continue;
    }
    EXPECT_GE(p.y, *c.low);
    EXPECT_LE(p.y, *c.high);
    // Without a restart, one frame of fading at 80 a second is added to 100, giving about 101.33.
    // A restart leaves exactly 0, with no fade step from the same frame.
    EXPECT_EQ(p.alpha, c.alphaRestarts ? 0.0f : 100.0f + 80.0f / 60.0f);
  }
  // Just short of the edge nothing happens.
  wind.Clear();
  ScatterOne(Falling(2.0f));
  // Already on the area's bottom, but 602 is still short of 620, so the particle just keeps
  // falling.
  wind.particles[0].y = 600.0f;
  wind.Update(0.0f);
  EXPECT_NEAR(wind.particles[0].y, 602.0f, 1e-3f);
}

TEST_F(Wind, ParticlesFall120UnitsASecondWhateverTheFrameRate) {
  for (const int rate : {60, 240}) {
    SCOPED_TRACE(rate);
    // Gravity 2 is a step per frame at 60 frames a second. At 240 the step is 0.5, and 240 of them
    // again make 120.
    engine->delta = 1.0f / float(rate);
    wind.Clear();
    ScatterOne(Falling(2.0f, 20));
    // Starting from 0 keeps the whole fall well short of the re-entry edge at 620, which would
    // spoil the distance.
    for (TWindParticle& p : wind.particles) p.y = 0.0f;
    std::vector<float> startX;
    for (const TWindParticle& p : wind.particles) startX.push_back(p.x);
    for (int frame = 0; frame < rate; ++frame) wind.Update(0.0f);
    for (size_t i = 0; i < wind.particles.size(); ++i) {
      const TWindParticle& p = wind.particles[i];
      EXPECT_NEAR(p.y, 120.0f, 0.01f);
      // Sway: at most 0.05 a frame at 60 frames a second, that is 3 a second.
      EXPECT_LE(std::abs(p.x - startX[i]), 3.0f + 1e-3f);
      // Faded in at 80 a second.
      EXPECT_NEAR(p.alpha, 80.0f, 0.5f);
      EXPECT_GE(p.rotation, 0.0f);
      EXPECT_LE(p.rotation, 2.0f * std::numbers::pi_v<float>);
    }
  }
}

TEST_F(Wind, SetupMakesOneSpritePerReadableImage) {
  FakeVfs::files["wind/leaf.png"] = Png(8, 6);
  FakeVfs::files["wind/petal.png"] = Png(4, 4);
  // This file exists but can't be decoded, while missing.png is never added, so both kinds of
  // failure are covered.
  FakeVfs::files["wind/broken.png"] = "not an image";
  wind.SetFileReader(kFakeVfs);
  TWindStruct description = Falling(2.0f, 5);
  description.Sprites = {"wind/leaf.png", "wind/broken.png", "wind/missing.png", "wind/petal.png"};
  wind.Setup(description);
  ASSERT_EQ(wind.sprites.size(), 2u);
  EXPECT_EQ(wind.sprites[0]->width, 8.0f);
  EXPECT_EQ(wind.sprites[0]->height, 6.0f);
  EXPECT_EQ(wind.sprites[1]->width, 4.0f);
  // Density 5 for each of the two sprites that loaded; the unreadable names add none. Particles
  // are grouped by sprite, the first five using the leaf.
  ASSERT_EQ(wind.particles.size(), 10u);
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(wind.particles[i].sprite, wind.sprites[i < 5 ? 0 : 1].get()) << i;
  EXPECT_EQ(wind.description, description);

  // Scattering replaces the earlier ten particles, and a negative density counts as none.
  wind.Scatter(Falling(2.0f, 0));
  EXPECT_TRUE(wind.particles.empty());
  wind.Scatter(Falling(2.0f, -3));
  EXPECT_TRUE(wind.particles.empty());

  wind.Clear();
  EXPECT_TRUE(wind.sprites.empty());
  EXPECT_TRUE(wind.particles.empty());
}

TEST_F(Wind, TheManagerMakesEffectsOfReadableDeclarations) {
  FakeVfs::files[kWindListFile] =
      "<Declarations><declaration_array size=\"4\">"
      "<declaration><Name>leaves</Name><Dir>wind/leaves.xml</Dir></declaration>"
      "<declaration><Name>snow</Name><Dir>wind/snow.xml</Dir></declaration>"
      "<declaration><Name>missing</Name><Dir>wind/missing.xml</Dir></declaration>"
      "<declaration><Name>bad</Name><Dir>wind/bad.xml</Dir></declaration>"
      "</declaration_array></Declarations>";
  FakeVfs::files["wind/leaves.xml"] =
      "<Wind><Sprites size=\"1\"><action>wind/leaf.png</action></Sprites><density>3</density>"
      "<gravity><x>0</x><y>2</y></gravity></Wind>";
  // The root element is not Wind, which is enough to refuse it although the file is readable.
  FakeVfs::files["wind/snow.xml"] = "<Snow><density>3</density></Snow>";
  // The root is right, but there are no sprites to make an effect from.
  FakeVfs::files["wind/bad.xml"] = "<Wind><density>3</density></Wind>";
  FakeVfs::files["wind/leaf.png"] = Png(8, 8);
  CWindManager manager;
  manager.SetFileReader(kFakeVfs);
  ASSERT_TRUE(manager.Load(kWindListFile));

  const std::unique_ptr<CWindEffect> leaves = manager.Create("leaves");
  ASSERT_NE(leaves, nullptr);
  EXPECT_EQ(leaves->sprites.size(), 1u);
  EXPECT_EQ(leaves->particles.size(), 3u);
  EXPECT_EQ(leaves->gravity, engVector(0.0f, 2.0f));
  // The declaration gives no max_alpha, so this is the default.
  EXPECT_EQ(leaves->description.max_alpha, 255.0f);
  for (const char* name : {"snow", "missing", "bad", "unknown"})
    EXPECT_EQ(manager.Create(name), nullptr) << name;
  EXPECT_FALSE(engine->log.empty());
  // TearDown clears only the fixture's own effect, so this one is emptied here.
  leaves->Clear();

  // A fresh manager, so that declarations loaded earlier can't answer for the refused list.
  CWindManager refused;
  refused.SetFileReader(kFakeVfs);
  FakeVfs::files[kWindListFile] = "<Winds/>";
  EXPECT_FALSE(refused.Load(kWindListFile));
  EXPECT_EQ(refused.Create("leaves"), nullptr);
}

TEST_F(Wind, TheBackLayerUpdatesAndDrawsAnAttachedWindOncePerFrame) {
  g_SceneReady = 1;
  g_SceneFadeAlpha = 255.0f;
  ScatterOne(Falling(2.0f, 3));
  for (TWindParticle& p : wind.particles) {
    p.y = 10.0f;
    p.alpha = 200.0f;
  }
  CBackLayer& layer = g_BackScreen.backLayer;
  layer.Update();  // no wind: nothing to do
  layer.windEffect = &wind;
  layer.Update();
  // Exactly one step from 10 shows that the layer updated the wind once.
  for (const TWindParticle& p : wind.particles) EXPECT_NEAR(p.y, 12.0f, 1e-3f);
  // Only quads from the coming Render should count, one per particle.
  engine->quads.clear();
  layer.Render(false);
  ASSERT_EQ(engine->quads.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(engine->quads[i].v[0].colour >> 24, uint32_t(wind.particles[i].alpha));
  // The layer is global and holds a plain pointer to the fixture's wind, which would dangle once
  // this test ends.
  g_BackScreen.backLayer = CBackLayer();
  g_SceneReady = 0;
}

}  // namespace
