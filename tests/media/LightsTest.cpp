// Lights from their list and light files, with the engine's random source
// seeded: the flicker bursts step by step, the pauses between them, the glow
// passes, steady lights and the created-lights set.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/RecordingEngine.h"
#include "media/LightManager.h"
#include "xml/FakeVfs.h"

namespace {

constexpr float kDt = 0.01f;

class LightEngine : public RecordingEngine {
 public:
  float Timer_GetFrameDelta() override { return kDt; }
  // The engine's own seeded generator, not the recording engine's script.
  float Random_FloatInRange(float min, float max) override {
    return Engine_Impl::Random_FloatInRange(min, max);
  }
};

std::string LightFile(const std::string& members) { return "<Light>" + members + "</Light>"; }

std::string Flickering(int maxDensity, const std::string& param1 = "2",
                       const std::string& param2 = "5", int emission = 2) {
  return LightFile(
      "<Sprite>lamp</Sprite><Ability>0</Ability><Receiver>0</Receiver>"
      "<MaxLightDensity>" +
      std::to_string(maxDensity) + "</MaxLightDensity><Emission>" + std::to_string(emission) +
      "</Emission><Param1>" + param1 + "</Param1><Param2>" + param2 + "</Param2>");
}

class Lights : public testing::Test {
 protected:
  void SetUp() override {
    FakeVfs::Reset();
    engine = RecordingEngine::Install<LightEngine>();
    g_Engine = engine;
    engine->Random_Seed(20240611);
    engine->AddTextureFile("lamp.png", 0, {32, 32, 32, 32});
    engine->files["lights.res"] =
        "Texture lamps { filename = \"lamp.png\" }\n"
        "Sprite lamp { texture = lamps rect = 0, 0, 32, 32 }\n";
    manager = std::make_unique<CLightManager>();
    manager->SetFileReader(kFakeVfs);
  }
  void TearDown() override {
    manager.reset();
    EXPECT_EQ(FakeVfs::handedOut, FakeVfs::freed);
    g_Engine = nullptr;
    RecordingEngine::Uninstall(engine);
  }

  // Lists the lights (name, light file text) and loads the list.
  void Load(const std::vector<std::pair<std::string, std::string>>& lights) {
    std::string list = "<LightsManager><Resources>lights.res</Resources><Lights size=\"" +
                       std::to_string(lights.size()) + "\">";
    for (const auto& [name, text] : lights) {
      list += "<Light><name>" + name + "</name><path>lights/" + name + ".xml</path></Light>";
      FakeVfs::files["lights/" + name + ".xml"] = text;
    }
    FakeVfs::files[kLightListFile] = list + "</Lights></LightsManager>";
    ASSERT_TRUE(manager->Load(kLightListFile));
  }
  std::unique_ptr<CLight> Create(const char* name) {
    const engVector at(40.0f, 50.0f);
    return manager->Create(name, &at);
  }

  LightEngine* engine = nullptr;
  std::unique_ptr<CLightManager> manager;

 private:
  DataRootFolder m_Root;
};

// One flicker step's result.
struct Step {
  int flashes;
  int state;
  float level;
};

// Steps the manager until a burst of the given number of flashes has run,
// and answers that burst's steps.
std::vector<Step> BurstOf(CLightManager& manager, CLight& light, int flashes) {
  std::vector<Step> burst;
  for (int i = 0; i < 200000; ++i) {
    const int before = light.flashes;
    manager.UpdateAll(kDt);
    if (light.flashes == 0 && before == 0) continue;
    if (before == 0) burst.clear();  // a burst begins
    burst.push_back({light.flashes, light.state, light.level});
    if (light.flashes == 0) {
      if (!burst.empty() && burst.front().flashes == flashes) return burst;
      burst.clear();
    }
  }
  ADD_FAILURE() << "no burst of " << flashes << " flashes";
  return {};
}

// The levels between the flashes' peaks: each fall's lowest level, and the
// time spent holding at each peak.
struct Shape {
  std::vector<float> peaks, troughs, holds;
  float lastFallSeconds = 0.0f;
};

Shape ShapeOf(const std::vector<Step>& burst) {
  Shape shape;
  float hold = 0.0f, fall = 0.0f;
  for (size_t i = 0; i < burst.size(); ++i) {
    const Step& s = burst[i];
    if (s.state == CLight::kHolding) {
      if (hold == 0.0f) shape.peaks.push_back(s.level);
      hold += kDt;
      continue;
    }
    if (hold > 0.0f) shape.holds.push_back(hold);
    hold = 0.0f;
    if (s.state == CLight::kFalling && s.flashes == 1) fall += kDt;
    // A flash ends where the level turns upward again (or the burst ends).
    if (i > 0 && burst[i - 1].flashes != s.flashes) shape.troughs.push_back(s.level);
  }
  shape.lastFallSeconds = fall;
  return shape;
}

TEST_F(Lights, ABurstOfThreeFlashesRisesHoldsAndFalls) {
  Load({{"lamp", Flickering(200)}});
  auto light = Create("lamp");
  ASSERT_NE(light, nullptr);
  const std::vector<Step> burst = BurstOf(*manager, *light, 3);
  const Shape shape = ShapeOf(burst);
  EXPECT_EQ(shape.peaks, (std::vector<float>{200.0f, 200.0f, 200.0f}));
  EXPECT_EQ(shape.troughs, (std::vector<float>{150.0f, 150.0f, 0.0f}));
  ASSERT_EQ(shape.holds.size(), 3u);
  for (float hold : shape.holds) {
    EXPECT_GE(hold, 0.1f - kDt / 2);
    EXPECT_LE(hold, 0.3f + kDt * 1.5f);
  }
  // The last fall from 200 to 0 goes at 300 per second.
  EXPECT_NEAR(shape.lastFallSeconds, 200.0f / 300.0f, 2 * kDt);
  EXPECT_EQ(light->colour, 0x00FFFFFFu);
  EXPECT_EQ(manager->BrightestLevel(), 0.0f);
}

TEST_F(Lights, AtALowMaximumTheFlashesBetweenFallToZero) {
  Load({{"lamp", Flickering(30)}});
  auto light = Create("lamp");
  const Shape shape = ShapeOf(BurstOf(*manager, *light, 3));
  EXPECT_EQ(shape.peaks, (std::vector<float>{30.0f, 30.0f, 30.0f}));
  EXPECT_EQ(shape.troughs, (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST_F(Lights, TheBrightestLevelOfTheFrameFollowsTheBrightestLight) {
  Load({{"lamp", Flickering(200)}, {"candle", Flickering(30)}});
  auto lamp = Create("lamp");
  auto candle = Create("candle");
  float highest = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    manager->UpdateAll(kDt);
    EXPECT_EQ(manager->BrightestLevel(), std::max(lamp->level, candle->level));
    highest = std::max(highest, manager->BrightestLevel());
    EXPECT_EQ(lamp->colour, (uint32_t(lamp->level) << 24) | 0xFFFFFFu);
  }
  EXPECT_EQ(highest, 200.0f);
}

// Pauses of a light, before its first burst and between bursts.
std::vector<float> Pauses(CLightManager& manager, CLight& light, int count) {
  std::vector<float> pauses;
  float idle = 0.0f;
  for (int i = 0; i < 100000 && int(pauses.size()) < count; ++i) {
    const bool wasIdle = light.flashes == 0;
    manager.UpdateAll(kDt);
    if (wasIdle && light.flashes == 0) {
      idle += kDt;
    } else if (wasIdle) {
      pauses.push_back(idle + kDt);  // the step that starts a burst ends the pause
      idle = 0.0f;
    }
  }
  return pauses;
}

// Switches the process to a locale that writes decimal commas, when one is
// installed, for the life of the object.
class DecimalCommas {
 public:
  DecimalCommas() : m_OldC(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
      if (std::setlocale(LC_ALL, name)) {
        m_OldGlobal = std::locale::global(std::locale(name));
        m_Switched = true;
        return;
      }
    }
  }
  ~DecimalCommas() {
    if (!m_Switched) return;
    std::setlocale(LC_ALL, m_OldC.c_str());
    std::locale::global(m_OldGlobal);
  }
  bool Switched() const { return m_Switched; }

 private:
  std::string m_OldC;
  std::locale m_OldGlobal;
  bool m_Switched = false;
};

TEST_F(Lights, PausesLieBetweenParam1AndParam2WhateverTheLocale) {
  const DecimalCommas commas;
  if (!commas.Switched()) GTEST_SKIP() << "no locale with decimal commas is installed";
  Load({{"lamp", Flickering(200, "2", "5")},
        {"fixed", Flickering(200, "2.5", "2.5")},
        {"words", Flickering(200, "soon", "")}});
  auto lamp = Create("lamp");
  const std::vector<float> pauses = Pauses(*manager, *lamp, 6);
  ASSERT_EQ(pauses.size(), 6u);
  for (float pause : pauses) {
    EXPECT_GE(pause, 2.0f - kDt);
    EXPECT_LE(pause, 5.0f + kDt);
  }
  // "2.5" is two and a half seconds, not two.
  auto fixed = Create("fixed");
  EXPECT_EQ(fixed->pause, 2.5f);
  for (float pause : Pauses(*manager, *fixed, 3)) EXPECT_NEAR(pause, 2.5f, 1.5f * kDt);
  // Text that is no number reads as 0: a burst starts at the first step.
  auto words = Create("words");
  EXPECT_EQ(words->pause, 0.0f);
}

TEST_F(Lights, GlowPassesShowOnlyAboveFifteen) {
  Load({{"lamp", Flickering(200, "2", "5", 2)}});
  auto light = Create("lamp");
  struct Case {
    float level;
    uint32_t glowAlpha;
  };
  for (const Case& c :
       {Case{0.0f, 0}, Case{15.0f, 0}, Case{15.5f, 15}, Case{40.0f, 40}, Case{200.0f, 200}}) {
    SCOPED_TRACE(c.level);
    light->level = c.level;
    light->colour = (uint32_t(c.level) << 24) | 0xFFFFFFu;
    engine->quads.clear();
    light->Render();
    ASSERT_EQ(engine->quads.size(), 3u);
    EXPECT_EQ(engine->quads[0].v[0].colour, light->colour);
    EXPECT_EQ(engine->quads[0].v[0].x, 40.0f);
    EXPECT_EQ(engine->quads[0].v[0].y, 50.0f);
    for (int pass : {1, 2}) {
      EXPECT_EQ(engine->quads[pass].v[0].colour, (c.glowAlpha << 24) | 0xFFFFFFu);
      EXPECT_EQ(engine->quads[pass].blend, 0);
    }
  }
}

TEST_F(Lights, ALightWithoutAbilityShinesSteadilyAndOpaque) {
  Load({{"steady", LightFile("<Sprite>lamp</Sprite>")}});
  auto light = Create("steady");
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->description->Ability, -1);
  for (int i = 0; i < 1000; ++i) {
    manager->UpdateAll(kDt);
    light->Update(kDt);
  }
  EXPECT_EQ(manager->BrightestLevel(), 0.0f);
  EXPECT_EQ(light->level, 0.0f);
  EXPECT_EQ(light->colour, 0xFFFFFFFFu);
  engine->quads.clear();
  light->Render();
  ASSERT_EQ(engine->quads.size(), 2u);  // "Emission" 1 by default
  EXPECT_EQ(engine->quads[0].v[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(engine->quads[1].v[0].colour >> 24, 0u);
}

TEST_F(Lights, UndeclaredNamesAndRefusedFilesGiveNoLight) {
  Load({{"lamp", Flickering(200)}, {"other_root", "<Lamp><Sprite>lamp</Sprite></Lamp>"}});
  FakeVfs::files.erase("lights/lamp.xml");
  EXPECT_EQ(Create(nullptr), nullptr);
  EXPECT_EQ(Create("none"), nullptr);
  EXPECT_EQ(Create("other_root"), nullptr);
  EXPECT_NE(Create("lamp"), nullptr) << "descriptions are read once, at load";

  // A missing sprite gives a light that draws nothing.
  Load({{"dark", LightFile("<Sprite>gone</Sprite><Ability>0</Ability>")}});
  auto dark = Create("dark");
  ASSERT_NE(dark, nullptr);
  EXPECT_EQ(dark->sprite, nullptr);
  dark->Render();
  EXPECT_TRUE(engine->quads.empty());

  // Another root for the list: nothing is declared any more.
  FakeVfs::files[kLightListFile] = "<Lights/>";
  EXPECT_FALSE(manager->Load(kLightListFile));
  EXPECT_EQ(Create("dark"), nullptr);
  EXPECT_FALSE(engine->log.empty());
}

TEST_F(Lights, DestroyRemovesOnlyLightsOfItsSet) {
  Load({{"lamp", Flickering(200)}});
  auto light = Create("lamp");
  manager->Destroy(light);
  EXPECT_EQ(light, nullptr);
  manager->Destroy(light);  // already gone: nothing happens
  EXPECT_EQ(light, nullptr);

  // A light of another manager is left as it was, alive.
  CLightManager other;
  other.SetFileReader(kFakeVfs);
  ASSERT_TRUE(other.Load(kLightListFile));
  auto foreign = other.Create("lamp", nullptr);
  CLight* const kept = foreign.get();
  manager->Destroy(foreign);
  EXPECT_EQ(foreign.get(), kept);
  other.Destroy(foreign);
  EXPECT_EQ(foreign, nullptr);

  // A light its owner deletes directly leaves the set: stepping the rest is safe.
  auto dropped = Create("lamp");
  auto staying = Create("lamp");
  dropped.reset();
  for (int i = 0; i < 1000; ++i) manager->UpdateAll(kDt);
  EXPECT_NE(staying, nullptr);
}

// Lights alive when the list is read again or the sprites are freed keep no
// pointer into what went: they draw and flicker no more.
TEST_F(Lights, LightsAliveLetGoOfWhatALoadOrFreeReplaces) {
  for (const bool reload : {true, false}) {
    SCOPED_TRACE(reload ? "load" : "free");
    Load({{"lamp", Flickering(200)}});
    auto light = Create("lamp");
    ASSERT_NE(light, nullptr);
    ASSERT_NE(light->sprite, nullptr);
    if (reload)
      ASSERT_TRUE(manager->Load(kLightListFile));
    else
      manager->FreeResources();
    EXPECT_EQ(light->description, nullptr);
    EXPECT_EQ(light->sprite, nullptr);
    engine->quads.clear();
    for (int i = 0; i < 10; ++i) manager->UpdateAll(kDt);
    light->Update(kDt);
    light->Render();
    EXPECT_TRUE(engine->quads.empty());
    EXPECT_NE(Create("lamp"), nullptr) << "new lights take the new descriptions";
  }
}

TEST_F(Lights, FreeResourcesKeepsTheDescriptions) {
  Load({{"lamp", Flickering(200)}});
  manager->FreeResources();
  auto light = Create("lamp");
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->sprite, nullptr);
}

}  // namespace
