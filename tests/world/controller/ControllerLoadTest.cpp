// Loading a location on a thread while the main thread runs the loading
// screen, the media the first frame makes, and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <latch>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/GlobalMapHidingDialog.h"
#include "dialogs/GlobalMapLocations.h"
#include "games/CurrentGame.h"
#include "gui/XDialog.h"
#include "media/GuiEventRegistry.h"
#include "platform/files/DataFiles.h"
#include "world/ControllerState.h"
#include "world/LevelList.h"
#include "world/ObjectImages.h"
#include "world/SceneRequest.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/CircleCounters.h"
#include "world/controller/CirclesFile.h"
#include "world/controller/ControllerHarness.h"
#include "xml/CirclesDesc.h"
#include "xml/GameParams.h"

namespace {

class ControllerLoad : public testing::Test {
 protected:
  void SetUp() override {
    g_SceneSwitchRequest = [this](int id, bool immediate) { requests.push_back({id, immediate}); };
  }
  void TearDown() override { g_GameParams = savedParams; }

  struct Request {
    int id;
    bool immediate;
    bool operator==(const Request&) const = default;
  };
  std::vector<Request> requests;
  TGameParams savedParams = g_GameParams;
  ControllerHarness bench;
};

TEST_F(ControllerLoad, ThreadLoadOfAFreshProfileStartsTheFirstEntryAtTheMap) {
  bench.LoadOnThread();
  ASSERT_NE(g_CurrentLevelEntry, nullptr);
  EXPECT_EQ(g_CurrentLevelEntry->name, "forest");
  EXPECT_EQ(g_CurrentLocation.TechName, "forest");
  // The blocks' start values, the location name, one save.
  const TProgress& progress = bench.Profile().progress;
  EXPECT_EQ(progress.location_name, "forest");
  EXPECT_EQ(const_cast<TProgress&>(progress).GetLocationState(0).game_time, 120);
  EXPECT_EQ(const_cast<TProgress&>(progress).GetLocationState(1).game_time, 90);
  EXPECT_EQ(bench.ProfileWrites(), 1);
  // The objects, the global objects and player 0's global map rooms.
  EXPECT_NE(g_WorldObjectRegistry.FindDescription("key"), nullptr);
  EXPECT_FALSE(g_WorldObjectRegistry.global_objects.empty());
  ASSERT_NE(g_CurrentLocation.FindPlayerBlock(0), nullptr);
  ASSERT_EQ(g_CurrentLocation.FindPlayerBlock(0)->global_map_rooms.size(), 1u);
  EXPECT_EQ(g_CurrentLocation.FindPlayerBlock(0)->global_map_rooms[0].room_id, 4);
  // No game yet; the map shows the location.
  EXPECT_EQ(g_CurrentGame, nullptr);
  EXPECT_EQ(g_CurrentSubLocation, -1);
  auto* map = bench.Layer2<CGlobalMapHidingDialog>("global_map_dialog");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetLocation().TechName, "forest");
  EXPECT_TRUE(requests.empty());
}

TEST_F(ControllerLoad, ThreadLoadOfALocationTheListDoesNotKnowAsksForTheMainMenu) {
  g_NextLocationName = "nowhere";
  bench.LoadOnThread();
  EXPECT_EQ(g_CurrentLevelEntry, nullptr);
  EXPECT_EQ(g_CurrentGame, nullptr);
  EXPECT_EQ(requests, (std::vector<Request>{{kSceneMainMenu, false}}));
  EXPECT_EQ(bench.ProfileWrites(), 0);
}

// The folder loader reads a missing or rootless description as an empty
// location; with nothing to play the load asks for the main menu.
TEST_F(ControllerLoad, ThreadLoadOfALocationWithoutSubLocationsAsksForTheMainMenu) {
  bench.location.Write("data/Maps/broken/main.xml", "not a document");
  bench.kit.Engine().files["data/Maps/broken/main.xml"] = "not a document";
  g_LevelList.Assign({{"forest", false}, {"ghost", false}, {"broken", false}});
  for (const char* name : {"ghost", "broken"}) {
    SCOPED_TRACE(name);
    requests.clear();
    g_NextLocationName = name;
    bench.LoadOnThread();
    ASSERT_NE(g_CurrentLevelEntry, nullptr);
    EXPECT_EQ(g_CurrentLevelEntry->name, name);
    EXPECT_TRUE(g_CurrentLocation.Location.empty());
    EXPECT_EQ(g_LocationResources, nullptr);
    EXPECT_EQ(g_CurrentGame, nullptr);
    EXPECT_EQ(requests, (std::vector<Request>{{kSceneMainMenu, false}}));
    EXPECT_EQ(bench.ProfileWrites(), 0);
    bench.controller.Leave();
  }
}

// A location picked on the map that loads as nothing leaves no games behind
// and sends the player to the main menu.
TEST_F(ControllerLoad, ThreadALocationPickedOnTheMapThatDoesNotLoadAsksForTheMainMenu) {
  bench.LoadOnThread();
  bench.RunFrames(1);
  requests.clear();
  CGlobalMapLocations map;
  map.selected_location = "ghost";
  map.selected_sub_location = 0;
  map.selected_game = 0;
  CGameController::OnGlobalMapLocationChosen(static_cast<CBaseGui*>(&map), &bench.controller);
  EXPECT_TRUE(g_CurrentLocation.Location.empty());
  EXPECT_EQ(g_CurrentGame, nullptr);
  EXPECT_EQ(requests, (std::vector<Request>{{kSceneMainMenu, false}}));
  bench.controller.Leave();
}

// Data may give the locations dialog's name to a plain dialog: its cancel is
// no choice, and the location being played stays.
TEST_F(ControllerLoad, AChoiceFromAControlThatIsNoLocationsDialogIsRefused) {
  bench.LoadOnThread();
  bench.RunFrames(1);
  const size_t subLocations = g_CurrentLocation.Location.size();
  ASSERT_GT(subLocations, 0u);
  requests.clear();
  bench.kit.Engine().log.clear();
  CXDialog plain;
  plain.SetName("global_map_dialog_locations");
  CGameController::OnGlobalMapLocationChosen(static_cast<CBaseGui*>(&plain), &bench.controller);
  EXPECT_EQ(g_CurrentLocation.Location.size(), subLocations);
  EXPECT_TRUE(requests.empty());
  const std::vector<std::string>& log = bench.kit.Engine().log;
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("\"global_map_dialog_locations\" refused") != std::string::npos;
  }));
  bench.controller.Leave();
}

// Leave gives back every use of the object images still cached, and their
// textures with them.
TEST_F(ControllerLoad, LeaveGivesBackEveryCachedImageUse) {
  bench.LoadOnThread();
  bench.RunFrames(1);
  // Two images of one texture file, with the uses the objects left; the
  // bench's engine makes no textures, so the entries are put in place.
  const auto image = [](const char* file, int uses) {
    return TCachedImage{std::make_unique<engQuadSprite>(engTextureHandle(), 0.0f, 0.0f, 2.0f, 2.0f),
                        uses, file};
  };
  g_ImageCache["spt_key"] = image("key.png", 2);
  g_ImageCache["spt_key_over"] = image("key.png", 1);
  g_ImageCache["spt_lamp"] = image("lamp.png", 1);
  g_TextureCache["key.png"] = TCachedTexture{engTextureHandle(), 3, "key.png", 2, 2};
  g_TextureCache["lamp.png"] = TCachedTexture{engTextureHandle(), 1, "lamp.png", 2, 2};
  bench.controller.Leave();
  EXPECT_TRUE(g_ImageCache.empty());
  EXPECT_TRUE(g_TextureCache.empty());
}

// The description loader waits on a latch inside one file; the main thread
// asks the loader to stop meanwhile. Nothing after that file is read, and
// Leave frees what was made (LSan).
std::atomic<bool> g_ReaderWaiting{false};
std::latch* g_ReaderRelease = nullptr;
std::vector<std::string> g_ReadAfterCancel;
std::atomic<bool> g_Cancelled{false};

void* LatchedRead(const char* path, std::uint32_t* size) {
  if (g_Cancelled) g_ReadAfterCancel.emplace_back(path);
  if (std::string(path).find("objects/bird.xml") != std::string::npos) {
    g_ReaderWaiting = true;
    g_ReaderRelease->wait();
  }
  return ProgramDataFiles().Read(path, size);
}
void LatchedFree(void* buffer) { std::free(buffer); }

TEST_F(ControllerLoad, ThreadCancelWhileADescriptionIsReadEndsTheLoadWithinOneFile) {
  std::latch release(1);
  g_ReaderRelease = &release;
  g_ReaderWaiting = false;
  g_Cancelled = false;
  g_ReadAfterCancel.clear();
  g_WorldObjectRegistry.SetFileReader({&LatchedRead, &LatchedFree});
  bench.LoadOnThread([&](std::stop_source& stop) {
    if (g_ReaderWaiting && !g_Cancelled) {
      g_Cancelled = true;
      stop.request_stop();
      release.count_down();
    }
  });
  g_WorldObjectRegistry.SetFileReader(kModuleVfs);
  EXPECT_TRUE(g_Cancelled);
  EXPECT_TRUE(g_ReadAfterCancel.empty());
  EXPECT_EQ(g_WorldObjectRegistry.FindDescription("key"), nullptr);
  EXPECT_EQ(g_CurrentLevelEntry->name, "forest");
  EXPECT_EQ(bench.ProfileWrites(), 0);
  EXPECT_TRUE(requests.empty());
  bench.controller.Leave();
  EXPECT_TRUE(g_WorldObjectRegistry.descriptions_by_name.empty());
  EXPECT_EQ(g_LocationResources, nullptr);
}

// The animation library and the particle manager belong to the main
// thread: the circle counters' animations too wait for the first frame.
TEST_F(ControllerLoad, ThreadLoadLeavesTheMediaToTheFirstFrameWhichMakesThemOnce) {
  g_GameParams.scale_particle = "fx_test";
  g_GameParams.particle_menu = "fx_test";
  bench.kit.AddFile(kCirclesDescPath,
                    CirclesFile("<Circles1_pos size=\"1\"><engVector><x>1</x><y>2</y></engVector>"
                                "</Circles1_pos>"));
  bench.LoadOnThread();
  EXPECT_TRUE(bench.controller.HasDeferredMedia());
  EXPECT_EQ(g_ScaleParticle, -1);
  EXPECT_EQ(bench.controller.menu_particle, -1);
  EXPECT_TRUE(g_CircleSprites[0].empty());
  bench.RunFrames(1);
  EXPECT_FALSE(bench.controller.HasDeferredMedia());
  const int scale = g_ScaleParticle, menu = bench.controller.menu_particle;
  EXPECT_NE(scale, -1);
  EXPECT_NE(menu, -1);
  EXPECT_NE(bench.controller.cursor_trail, nullptr);
  ASSERT_EQ(g_CircleSprites[0].size(), 1u);
  const int lamp = g_CircleSprites[0][0].anim;
  EXPECT_NE(lamp, -1);
  bench.RunFrames(2);
  EXPECT_EQ(g_ScaleParticle, scale);
  EXPECT_EQ(bench.controller.menu_particle, menu);
  ASSERT_EQ(g_CircleSprites[0].size(), 1u);
  EXPECT_EQ(g_CircleSprites[0][0].anim, lamp);
}

TEST_F(ControllerLoad, ThreadLoadAndLeaveTwiceKeepOneSubscriptionPerControl) {
  auto subscribed = [&] {
    CBaseGui* pause = g_HudDialog ? g_HudDialog->FindChild("ButtonPause") : nullptr;
    return pause && g_GuiEventRegistry.HasSubscribers(0, 0, pause);
  };
  for (int round = 0; round < 2; ++round) {
    bench.LoadOnThread();
    bench.RunFrames(1);
    EXPECT_TRUE(subscribed());
    CBaseGui* hud = g_HudDialog;
    CBaseGui* pause = hud->FindChild("ButtonPause");
    CBaseGui* splash = bench.Layer2("exit_splash");
    bench.controller.Leave();
    EXPECT_FALSE(g_GuiEventRegistry.HasSubscribers(0, 0, pause));
    EXPECT_FALSE(g_GuiEventRegistry.HasSubscribers(0, 6, splash));
    EXPECT_FALSE(g_GuiEventRegistry.HasSubscribers(1, 0, &bench.controller.fader));
    EXPECT_TRUE(bench.controller.toolbar_controls.empty());
  }
}

}  // namespace
