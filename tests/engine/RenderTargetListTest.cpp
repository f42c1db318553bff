/*
 * Checks a named list of render targets filled in two ways, from an XML document and by single
 * creation, and then emptied, restored after a lost device, or used from two threads at once. The
 * fixture owns the list, and the tests compare its entries with the number of targets the engine
 * itself holds, so a target leaked or freed by mistake shows up as a wrong count. Entry pointers
 * are kept across these steps on purpose: an entry and its sprite must stay at the same address
 * while the target behind them is replaced.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <atomic>
#include <string>
#include <thread>

#include "InstalledGfxEngine.h"
#include "engine/RenderTargetList.h"
#include "media/MutexGuard.h"

namespace {

class RenderTargets : public InstalledGfxEngineTest {
 protected:
  // The list is a fixture member and is destroyed only after TearDown returns, so its targets are
  // handed back here, before the base fixture's own teardown runs.
  void TearDown() override {
    list.FreeAll();
    InstalledGfxEngineTest::TearDown();
  }
  // The parse result is not looked at; the return value is the list's own verdict on the document.
  bool LoadText(const char* text) {
    TiXmlDocument document;
    document.Parse(text);
    return list.Load(document);
  }
  size_t EngineTargets() { return engine->m_Graphics.targets.size(); }
  // The entry's sprite shows its target's texture over the recorded size.
  void ExpectWhole(const TRenderTargetEntry* entry) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->target, nullptr);
    ASSERT_NE(entry->sprite, nullptr);
    EXPECT_EQ(entry->sprite->quad.tex, engine->Target_GetTexture(entry->target));
    // The comparison above would also hold for two empty handles, so the handle is tested on its
    // own.
    EXPECT_TRUE(entry->sprite->quad.tex);
    EXPECT_EQ(entry->sprite->width, float(entry->width));
    EXPECT_EQ(entry->sprite->height, float(entry->height));
    EXPECT_EQ(entry->target->width, entry->width);
    EXPECT_EQ(entry->target->height, entry->height);
  }

  CRenderTargetList list;
};

// Of the eight elements, the nameless item, the two without a usable width and height, and the one
// that is not an Item give no entry.
constexpr const char* kList = R"(<Targets>
  <Item name="LevelBlur" Width="256" Height="128"/>
  <Item Width="64" Height="64"/>
  <Item name="WidthOnly" Width="512"/>
  <Item name="NotANumber" Width="wide" Height="16"/>
  <Item name="LupaEmulation" Width="32" Height="16" Original="5"/>
  <Item name="Twice" Width="8" Height="8"/>
  <Item name="Twice" Width="16" Height="4"/>
  <Other name="Elsewhere" Width="8" Height="8"/>
</Targets>)";

TEST_F(RenderTargets, ListFileItems) {
  ASSERT_TRUE(LoadText(kList));
  struct Case {
    const char* name;
    bool present;
    int width, height;
    bool displayFormat;
  };
  const Case cases[] = {
      {"LevelBlur", true, 256, 128, false}, {"WidthOnly", false, 0, 0, false},
      {"NotANumber", false, 0, 0, false},   {"LupaEmulation", true, 32, 16, true},
      {"Twice", true, 16, 4, false},        {"Elsewhere", false, 0, 0, false},
      {"levelblur", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRenderTargetEntry* entry = list.Find(c.name);
    // The lookup is by exact case, so "levelblur" must find nothing; a wrong presence ends the
    // test before the null entry could be read.
    ASSERT_EQ(entry != nullptr, c.present);
    if (!entry) continue;
    EXPECT_EQ(entry->width, c.width);
    EXPECT_EQ(entry->height, c.height);
    EXPECT_EQ(entry->displayFormat, c.displayFormat);
    EXPECT_TRUE(entry->target->hasDepth);
    ExpectWhole(entry);
  }
  // The first "Twice" was freed when the second replaced it.
  EXPECT_EQ(EngineTargets(), 3u);
  EXPECT_EQ(list.Find(nullptr), nullptr);

  // A root element other than Targets makes Load fail, and its well-formed item is not added.
  CRenderTargetList other;
  TiXmlDocument document;
  document.Parse("<Items><Item name=\"A\" Width=\"8\" Height=\"8\"/></Items>");
  EXPECT_FALSE(other.Load(document));
  EXPECT_EQ(other.Find("A"), nullptr);
}

TEST_F(RenderTargets, CreateAndFreeAll) {
  EXPECT_TRUE(list.Create("ScenesSwitchRT", 64, 32));
  const TRenderTargetEntry* entry = list.Find("ScenesSwitchRT");
  ExpectWhole(entry);
  EXPECT_TRUE(entry->displayFormat);
  EXPECT_FALSE(entry->target->hasDepth);
  engRenderTarget* first = entry->target;
  // Creating a name that already has a target fails and changes nothing: the width stays 64 rather
  // than becoming 16.
  EXPECT_FALSE(list.Create("ScenesSwitchRT", 16, 16));
  EXPECT_EQ(entry->target, first);
  EXPECT_EQ(entry->width, 64);
  EXPECT_FALSE(list.Create(nullptr, 16, 16));

  list.FreeAll();
  EXPECT_EQ(list.Find("ScenesSwitchRT"), entry);  // the entry stays, empty
  EXPECT_EQ(entry->target, nullptr);
  EXPECT_EQ(entry->sprite, nullptr);
  EXPECT_EQ(EngineTargets(), 0u);
}

// The restore callback takes no arguments, so the list reaches it through this pointer, which must
// be set before the engine can call back.
CRenderTargetList* g_RestoredList = nullptr;
bool RestoreTargets() {
  g_RestoredList->Restore();
  return true;
}

TEST_F(RenderTargets, RestoreAfterDeviceLoss) {
  ASSERT_TRUE(LoadText(kList));
  ASSERT_TRUE(list.Create("ScenesSwitchRT", 64, 32));
  const TRenderTargetEntry* created = list.Find("ScenesSwitchRT");
  // The sprite is kept and shows the new target, with what its user set.
  const engQuadSprite* sprite = created->sprite.get();
  created->sprite->quad.blend = 2;
  g_RestoredList = &list;
  engine->m_System.gfxRestoreFunc = RestoreTargets;

  // No scene can begin while the device is lost, so the restore has to wait for the first attempt
  // after the regain.
  engine->Device().SimulateDeviceLoss();
  EXPECT_FALSE(engine->Gfx_BeginScene());
  engine->Device().SimulateDeviceRegain();
  ASSERT_TRUE(engine->Gfx_BeginScene());  // resets the device, then the list restores
  engine->Gfx_EndScene();

  for (const char* name : {"LevelBlur", "LupaEmulation", "Twice", "ScenesSwitchRT"}) {
    SCOPED_TRACE(name);
    const TRenderTargetEntry* entry = list.Find(name);
    ExpectWhole(entry);
    EXPECT_TRUE(entry->target->hasDepth);  // every restored target has one
  }
  EXPECT_EQ(list.Find("ScenesSwitchRT"), created);
  EXPECT_EQ(created->sprite.get(), sprite);
  EXPECT_EQ(created->sprite->quad.blend, 2);
  EXPECT_TRUE(created->displayFormat);
  EXPECT_EQ(EngineTargets(), 4u);
  // A restored target can be rendered into.
  ASSERT_TRUE(engine->Gfx_BeginScene(created->target));
  engine->Gfx_EndScene();
  // The callback works on this fixture's list, so it is unhooked before that list goes away.
  engine->m_System.gfxRestoreFunc = nullptr;
}

TEST_F(RenderTargets, LoaderThreadAndRestoreShareTheList) {
  // The loader thread adds and finds entries while the main thread restores
  // them all: what it found stays the same entry with the same sprite.
  ASSERT_TRUE(list.Create("Main", 16, 16));
  const TRenderTargetEntry* mainEntry = list.Find("Main");
  const engQuadSprite* mainSprite = mainEntry->sprite.get();
  std::atomic<int> moved{0};
  std::thread loader([&] {
    for (int i = 0; i < 40; ++i) {
      // Create, Find and the look at the sprite happen under one hold of the lock, so another
      // holder cannot come between them.
      CMutexGuard guard(*g_GraphicsLock);
      const std::string name = "Scene" + std::to_string(i);
      EXPECT_TRUE(list.Create(name.c_str(), 8, 8));
      const TRenderTargetEntry* found = list.Find("Main");
      if (found != mainEntry || found->sprite.get() != mainSprite) ++moved;
    }
  });
  for (int i = 0; i < 20; ++i) list.Restore();
  loader.join();
  // Read after the join, when the loader can no longer add to it.
  EXPECT_EQ(moved, 0);
  ExpectWhole(mainEntry);
  EXPECT_EQ(mainEntry->sprite.get(), mainSprite);
  for (int i = 0; i < 40; ++i) ExpectWhole(list.Find(("Scene" + std::to_string(i)).c_str()));
  EXPECT_EQ(EngineTargets(), 41u);
}

}  // namespace
