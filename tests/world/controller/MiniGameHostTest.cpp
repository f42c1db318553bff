// The stand-alone mini-game list and host: positions in the list, loading
// an entry, what Leave stores after Go and Stop, the background shown, and
// Go/Stop rounds that keep one copy of the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/player/GoldenSave.h"
#include "app/player/PlayerFolderFixture.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/ResourceSet.h"
#include "engine/SceneState.h"
#include "engine/TextureHandle.h"
#include "media/BackScreen.h"
#include "support/GuiTestKit.h"
#include "world/MiniGameList.h"
#include "world/SceneWorldObjects.h"
#include "world/UserSceneFile.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/MiniGameHost.h"

namespace {

// Checks positions in the mini-game list, then drives the host over a temporary player folder with
// a one-field scene. StartEntry loads an entry, OnGo writes a copy of the scene, OnStop ends the
// run, and the next Update restarts from that copy. Whether Leave stored anything is read from the
// profile's save file, which starts with known bytes. The current entry, the object registry and
// the back screen are globals, so each test has to let go of them before its own entry and
// resources are destroyed.
TEST(MiniGameList, IndexOfSkipsListedEntries) {
  CMiniGameList list;
  EXPECT_EQ(list.GetFirst(), nullptr);
  TMiniGameEntry stranger;
  EXPECT_EQ(list.IndexOf(&stranger, false), -1);
  EXPECT_EQ(list.IndexOf(nullptr, true), -1);

  // The list is filled before any address is taken, since growing it could move the entries.
  for (const char* name : {"A", "B", "C", "D"}) list.entries.emplace_back(name);
  list.entries[0].listed = list.entries[2].listed = 1;
  struct Case {
    size_t entry;
    bool skip;
    int expected;
  };
  // With A and C listed, skipping numbers B as 0 and D as 1. C is listed itself and gets the
  // position of the last unlisted entry before it, B's 0. Without skipping it keeps its plain
  // index 2.
  for (const Case& c : {Case{3, true, 1}, Case{1, true, 0}, Case{2, true, 0}, Case{2, false, 2}})
    EXPECT_EQ(list.IndexOf(&list.entries[c.entry], c.skip), c.expected) << c.entry;
  // The first entry is returned although it is marked as listed.
  EXPECT_EQ(list.GetFirst(), &list.entries[0]);
  EXPECT_EQ(list.IndexOf(&stranger, true), -1);
}

class HostTest : public PlayerFolderTest {
 protected:
  void SetUp() override {
    PlayerFolderTest::SetUp();
    InstallSceneWorld();
    ASSERT_TRUE(g_ProfileManager.AddProfile(u"Kim", "Novice"));
    g_ProfileManager.SetCurrentName(u"Kim");
    // Known content, so that a Leave that stores can be told from one that does not.
    WriteProfileFile("Kim/Kim.save", GoldenSaveBytes().bytes);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test loads it.
    std::ofstream(Root() / "scene.xml")
        << "<?xml version=\"1.0\" ?><Scene><fields><field><index>1</index><rect><left>0</left>"
           "<top>0</top><right>50</right><bottom>60</bottom></rect><objects></objects></field>"
           "</fields></Scene>";
    entry.scene_path = "scene.xml";
    entry.time = 90.0f;
  }
  void TearDown() override {
    g_WorldObjectRegistry.DeleteAllFields();
    // The entry is a member of the fixture, and the global would point to a destroyed object after
    // the test.
    g_CurrentMiniGameEntry = nullptr;
    PlayerFolderTest::TearDown();
  }
  std::string SaveBytes() const { return ReadFileText(Profiles() / "Kim/Kim.save"); }

  TMiniGameEntry entry;
  CMiniGameHost host;
};

TEST_F(HostTest, LeaveStoresOnlyWhenNoRunWasStarted) {
  host.StartEntry(&entry, false, false, false);
  EXPECT_EQ(g_CurrentMiniGameEntry, &entry);
  // Starting copies the entry's full time, 90, into the time left.
  EXPECT_FLOAT_EQ(entry.time_left, 90.0f);
  host.OnGo();
  // A run is on after Go, so this Leave must leave the save file byte for byte as it was.
  host.Leave();
  EXPECT_EQ(SaveBytes(), GoldenSaveBytes().bytes);
  host.OnStop();
  EXPECT_EQ(host.phase, 1);
  // Stop has ended the run, so the same call now does write the file.
  host.Leave();
  EXPECT_NE(SaveBytes(), GoldenSaveBytes().bytes);
}

TEST_F(HostTest, StopWithoutAnEntryRestartsNothing) {
  host.OnStop();
  // With an entry Stop sets phase 1, as the test above shows; without one the phase stays 0.
  EXPECT_EQ(host.phase, 0);
}

TEST_F(HostTest, GoStopRoundsKeepOneCopyOfTheScene) {
  host.StartEntry(&entry, false, false, false);
  ASSERT_EQ(g_WorldObjectRegistry.fields.size(), 1u);
  std::uintmax_t size = 0;
  for (int round = 0; round < 5; ++round) {
    host.OnGo();
    const std::string copy = UserSceneFilePath(kMiniGameSceneCopy);
    ASSERT_FALSE(copy.empty());
    const std::uintmax_t now = std::filesystem::file_size(copy);
    if (round == 0) size = now;
    // If a round added the scene to itself, the copy would grow; each round must match the size
    // from round 0.
    EXPECT_EQ(now, size) << round;
    host.OnStop();
    host.Update(0.0f);  // restarts from the copy
    EXPECT_EQ(g_WorldObjectRegistry.fields.size(), 1u) << round;
  }
}

TEST_F(HostTest, LoadingAnEntryTwiceHoldsOneResourceSet) {
  entry.resource_script = "missing.res";
  // The test supplies no such script, yet the load succeeds and the entry gets a resource set.
  ASSERT_TRUE(g_MiniGameList.LoadEntry(&entry, false));
  const engResourceSet* first = entry.resources.get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(g_MiniGameList.LoadEntry(&entry, false));
  EXPECT_NE(entry.resources.get(), nullptr);
  entry.ReleaseResources();
  EXPECT_EQ(entry.resources, nullptr);
}

// The scene shows the entry's own background, else the default sprite of
// the scene's resources with the grey texture.
TEST(HostBackground, TheSceneShowsTheEntrysBackgroundOrTheDefault) {
  GuiTestKit kit;
  kit.Engine().files["Fixtures/host.res"] =
      "Sprite spt_back_default { texture = \"Fixtures/spt_4x4.png\" }\n"
      "Sprite own_back { texture = \"Fixtures/spt_64x32.png\" }\n"
      "Texture GrayBG { filename = \"Fixtures/spt_100x50.png\" }\n";
  engResourceSet scene("Fixtures/host.res");
  ASSERT_NE(scene.GetSprite("spt_back_default"), nullptr);
  // Kept to be put back at the end, because the flag is global and this test has no fixture to
  // reset it.
  const uint8_t wasReady = g_SceneReady;
  g_SceneReady = 1;
  CMiniGameHost host;
  host.SetResourceManager(&scene);
  TMiniGameEntry entry;
  entry.resource_script = "Fixtures/host.res";
  entry.background_sprite = "own_back";
  host.StartEntry(&entry, false, false, false);
  ASSERT_NE(entry.GetBackgroundSprite(), nullptr);
  EXPECT_EQ(g_BackScreen.backLayer.background, entry.GetBackgroundSprite());
  // The grey texture belongs to the default background and must not lie behind the entry's own.
  EXPECT_FALSE(g_BackScreen.backLayer.texture == scene.GetTexture("GrayBG"));

  // A sprite name that the entry's resources lack falls back to the scene's default.
  entry.background_sprite = "missing";
  host.StartEntry(&entry, false, false, false);
  EXPECT_EQ(g_BackScreen.backLayer.background, scene.GetSprite("spt_back_default"));
  EXPECT_TRUE(g_BackScreen.backLayer.texture == scene.GetTexture("GrayBG"));

  // The back layer is global and still points to a sprite of the local scene, so it is emptied
  // before that scene is destroyed.
  g_BackScreen.backLayer.Setup(nullptr, nullptr, 0, nullptr);
  g_BackScreen.backLayer.SetTexture(engTextureHandle());
  g_SceneReady = wasReady;
  g_CurrentMiniGameEntry = nullptr;
  entry.ReleaseResources();
  g_WorldObjectRegistry.DeleteAllFields();
}

}  // namespace
