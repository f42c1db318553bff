// The free-play map: locations up to the stored one are open, later ones only
// with stored progress for the spot's game; the spot held is the choice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/player/DeveloperFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GlobalMapLocations.h"
#include "engine/ResourceSet.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "support/GuiTestKit.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "world/LevelList.h"

namespace {

constexpr int kLeftButton = 1;

class FreePlayMapTest : public testing::Test {
 protected:
  FreePlayMapTest() {
    // The map's own controls are in place before the layer that names this file in ext_path is
    // loaded.
    kit.AddFile("Gui/map.xml", GuiTestKit::GuiFile(
                                   "<ctrls><ctrl><type>BackGround</type><name>MainBackGround</name>"
                                   "<width>1024</width><height>768</height></ctrl></ctrls>"));
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING, GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CGlobalMapLocations</class_name>"
                                       "<type>Dialog</type><name>global_map_dialog_locations</name>"
                                       "<visible>0</visible><enable>0</enable>"
                                       "<ext_path>Gui/map.xml</ext_path></ctrl></ctrls>")));
    kit.AddFile("Levels.xml",
                "<Levels><Level><name>village</name></Level><Level><name>mill</name></Level>"
                "<Level><name>fort</name></Level></Levels>");
    // The level names and their order match the spots built below, so "up to the stored one" means
    // the same in the list and in the room.
    static_cast<void>(g_LevelList.Load("Levels.xml"));
    room.back_sprite = "spt_64x32";
    const char* names[] = {"village", "mill", "fort"};
    for (int i = 0; i < 3; ++i) {
      TGlobalMapSub spot;
      spot.name = names[i];
      spot.sub_location = i;
      spot.start_game = 5;
      // The spots stand at x 100, 200 and 300, all at y 100, and each rect is 50 wide and high
      // from its spot's position. They do not overlap, so a mouse point picks one spot at most.
      spot.position = engVector(100.0f * float(i + 1), 100.0f);
      spot.rect = TRECT{0, 0, 50, 50};
      room.location.push_back(spot);
    }
  }
  // The profiles, the level list and both flags are globals that outlive the fixture; left as they
  // are, they would decide which spots the next test finds open.
  ~FreePlayMapTest() override {
    g_ProfileManager.Clear();
    g_LevelList = CLevelList();
    g_FreePlayMode = false;
    g_DevMapUnlock = false;
  }

  static CGlobalMapLocations* Map() {
    return dynamic_cast<CGlobalMapLocations*>(
        g_GuiManager.GetDialog(GL_HIDING, "global_map_dialog_locations"));
  }
  // A stored profile at that location, with progress for fort's start game
  // when asked.
  static void StoreProfile(const char* location, bool fortReached) {
    // StoreProfile therefore leaves free play off, and a test switches it on after this call, not
    // before.
    g_FreePlayMode = false;  // free play stores nothing
    TProfile profile;
    profile.name = u"Kim";
    profile.progress.location_name = location;
    // Index 2 is fort's sub_location and 5 its start_game, so this entry counts as progress for
    // fort alone; mill, with index 1, gets none.
    if (fortReached) profile.progress.sub_location_progress[2].game_texts[5] = "x";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    // A failed ASSERT leaves this helper but not the test that called it, and it needs a function
    // returning void.
    ASSERT_TRUE(g_ProfileManager.GetCurrentProfile()->SaveOrLoad(false));
  }
  // Gives one digit for each spot in room order, read from g_MapRoom, which ShowRoom fills, and
  // not from the fixture's room. "110" means village and mill open, fort closed.
  std::string Open() {
    Map()->ShowRoom(room, resources.get());
    std::string open;
    for (const TGlobalMapSub& spot : g_MapRoom.location) open += spot.available ? '1' : '0';
    return open;
  }

  // Members are built in this order: dataHome needs the path of home, and resources is created
  // once the kit stands and released before it.
  TempDir home;
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  GuiTestKit kit;
  std::unique_ptr<engResourceSet> resources =
      std::make_unique<engResourceSet>(GuiTestKit::kResources);
  TGlobalMapDesc room;
};

TEST_F(FreePlayMapTest, LocationsUpToTheStoredOneAndReachedOnesAreOpen) {
  struct Case {
    const char* location;
    bool fortReached, unlock;
    const char* open;
  };
  // With "village" stored and fort reached the result is "101": village is the stored place, mill
  // lies after it without progress, and fort has its own. The unlock flag with the same place
  // opens mill but not fort.
  const Case cases[] = {
      {"mill", false, false, "110"},   {"mill", true, false, "111"},
      {"village", true, false, "101"}, {"village", false, true, "110"},  // stops after mill
      {"fort", false, false, "111"},
  };
  for (const Case& c : cases) {
    StoreProfile(c.location, c.fortReached);
    g_DevMapUnlock = c.unlock;
    g_FreePlayMode = true;
    EXPECT_EQ(Open(), c.open) << c.location << c.fortReached << c.unlock;
    // Showing the map must leave the mode on and the stored location where it was; otherwise
    // opening free play would move the player's own game.
    EXPECT_TRUE(g_FreePlayMode);
    EXPECT_EQ(g_ProfileManager.GetCurrentProfile()->progress.location_name, c.location);
    // Each case adds a profile with the same name, so the old one goes first.
    g_ProfileManager.Clear();
  }
}

TEST_F(FreePlayMapTest, TheSpotHeldIsTheChoice) {
  StoreProfile("mill", false);
  g_FreePlayMode = true;
  ASSERT_EQ(Open(), "110");
  Map()->Show();
  // The point is 20 right of and 20 below fort's position (300, 100), well inside its rect, so -1
  // comes from the spot being closed and not from a miss.
  kit.RunFrame({.mouseX = 320, .mouseY = 120, .held = {kLeftButton}});  // fort: closed
  EXPECT_EQ(Map()->GetSelectedSubLocation(), -1);
  // The same offset from mill at (200, 100). The button is given as held without wentDown, and
  // that is enough to choose.
  kit.RunFrame({.mouseX = 220, .mouseY = 120, .held = {kLeftButton}});
  EXPECT_EQ(Map()->GetSelectedLocationName(), "mill");
  EXPECT_EQ(Map()->GetSelectedSubLocation(), 1);
  EXPECT_EQ(Map()->GetSelectedGame(), 5);
}

TEST_F(FreePlayMapTest, WithoutAProfileOnlyTheBackgroundShows) {
  g_FreePlayMode = true;
  // Three digits and not an empty string: the room is still taken over without a profile, with its
  // spots closed.
  EXPECT_EQ(Open(), "000");
  EXPECT_EQ(Map()->FindChild("MainBackGround")->GetCurrentSprite(),
            resources->GetSprite("spt_64x32"));
}

}  // namespace
