// The global objects panel (counts kept in the profile) and the choice of
// the location's next music track.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "media/LocationMusic.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/GameController.h"

namespace {

// Loads the panel from XML that GuiTestKit serves and follows its counts between the captions and
// the current profile. Loading fills the captions from the profile's text, counting raises them in
// memory, and storing writes them back as numbers that each end in a bar. Position in the file
// ties a number to its caption, so a load that loses a caption must not be stored. The music and
// level key tests share the fixture for its profile and its reset of the globals.
constexpr const char* kPanel = "Data/Scripts/Global_Object/GlobalObjectFind.xml";

// Gives the same string as name and shown name, at the fixed place 10, 20.5 that the tests expect
// back.
std::string Object(const char* name, const char* font = "Fixtures/fnt_test.fnt") {
  return std::string("<Object><name>") + name + "</name><name_render>" + name +
         "</name_render><font>" + font + "</font><pos_x>10</pos_x><pos_y>20.5</pos_y></Object>";
}

class GlobalObjectsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
  }
  void TearDown() override {
    // These globals outlive the fixture, so what one test leaves in them would reach the next.
    g_ProfileManager.Clear();
    g_CurrentLocation = TLocation();
    SetLocationMusicTracks({});
    g_LastMusicTrack.clear();
  }
  void ServePanel(const std::string& objects) {
    kit.AddFile(kPanel, "<Global_Objects>" + objects + "</Global_Objects>");
  }
  // Returns a reference into the current profile, so a test can both plant a saved text and read
  // what a store wrote.
  std::string& CountsText() {
    return g_ProfileManager.GetCurrentProfile()->progress.global_objects_text;
  }
  std::vector<int> Counts() const {
    std::vector<int> counts;
    for (const TGlobalObjectCaption& caption : controller.global_object_captions)
      counts.push_back(caption.count);
    return counts;
  }

  // Declared before the controller and so destroyed after it: the captions give up their fonts
  // while the kit still exists.
  GuiTestKit kit;
  CGameController controller;
};

TEST_F(GlobalObjectsPanelTest, CountsTextIsReadUpToTheLastBar) {
  ServePanel(Object("coin") + Object("gem") + Object("key"));
  struct Case {
    const char* text;
    std::vector<int> counts;
  };
  // In "3|1" the 1 has no closing bar and is dropped, which gives 3, 0, 0. In "x|2|7|9|" the x
  // reads as 0 and the 9 has no fourth caption to go to.
  const Case cases[] = {
      {"3|1|", {3, 1, 0}}, {"3|1", {3, 0, 0}}, {"x|2|7|9|", {0, 2, 7}}, {"", {0, 0, 0}}};
  for (const Case& c : cases) {
    CountsText() = c.text;
    // The same controller loads again for each case, so a load must replace the earlier captions:
    // added ones would make the list longer than three.
    ASSERT_TRUE(controller.LoadGlobalObjectsPanel(kPanel)) << c.text;
    EXPECT_EQ(Counts(), c.counts) << c.text;
  }
  EXPECT_EQ(controller.global_object_captions[0].pos_x, 10.0f);
  EXPECT_EQ(controller.global_object_captions[0].pos_y, 20.5f);
  EXPECT_EQ(controller.global_object_captions[0].name_render, u"coin");
}

// A caption draws "name count" in its own font at its place; moved, its one
// font goes with it; released, it has no font and draws nothing, its place
// and count kept.
TEST_F(GlobalObjectsPanelTest, ACaptionDrawsItsCountAndReleasesItsFont) {
  ServePanel(Object("coin"));
  CountsText() = "3|";
  ASSERT_TRUE(controller.LoadGlobalObjectsPanel(kPanel));
  const auto drawn = [this] {
    // Emptied first, so that each call returns the text of its own render and not that of earlier
    // ones.
    kit.ClearDrawLog();
    controller.RenderGlobalObjectCaptions();
    std::vector<TDrawn> runs;
    for (const TDrawn& d : kit.DrawLog())
      if (d.text) runs.push_back(d);
    return runs;
  };
  std::vector<TDrawn> runs = drawn();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].what, "coin 3");
  EXPECT_FLOAT_EQ(runs[0].x, 10.0f);
  EXPECT_FLOAT_EQ(runs[0].y, 20.5f);

  // The move must leave the source without a font, or two captions would hold the same one.
  TGlobalObjectCaption moved = std::move(controller.global_object_captions[0]);
  EXPECT_EQ(controller.global_object_captions[0].font, nullptr);
  ASSERT_NE(moved.font, nullptr);
  // Move assignment has to bring the font back as well, so the caption draws one run again.
  controller.global_object_captions[0] = std::move(moved);
  EXPECT_EQ(drawn().size(), 1u);

  TGlobalObjectCaption& caption = controller.global_object_captions[0];
  caption.Release();
  EXPECT_EQ(caption.font, nullptr);
  EXPECT_TRUE(caption.name.empty());
  EXPECT_TRUE(caption.name_render.empty());
  EXPECT_EQ(caption.count, 3);
  EXPECT_EQ(caption.pos_x, 10.0f);
  EXPECT_TRUE(drawn().empty());
  caption.Release();  // twice: nothing more

  const TGlobalObjectCaption fresh;
  EXPECT_TRUE(fresh.name.empty() && fresh.name_render.empty() && !fresh.font);
  EXPECT_EQ(fresh.pos_x, 0.0f);
  EXPECT_EQ(fresh.pos_y, 0.0f);
  EXPECT_EQ(fresh.count, 0);
}

TEST_F(GlobalObjectsPanelTest, CaptionsOfOneNameCountTogetherAndAStoreLoadsBack) {
  ServePanel(Object("coin") + Object("gem") + Object("coin"));
  ASSERT_TRUE(controller.LoadGlobalObjectsPanel(kPanel));
  // The two coin captions rise together: coin and gem give 1, 1, 1, "co" matches nothing, and the
  // second coin gives 2, 1, 2.
  controller.CountGlobalObject("coin");
  controller.CountGlobalObject("gem");
  controller.CountGlobalObject("co");  // names compare whole
  EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 1}));
  controller.CountGlobalObject("coin");
  EXPECT_TRUE(controller.StoreGlobalObjectCounts());
  EXPECT_EQ(CountsText(), "2|1|2|");
  // A second controller shares nothing with the first but the profile, so its count of 2 must come
  // from the stored text.
  CGameController again;
  ASSERT_TRUE(again.LoadGlobalObjectsPanel(kPanel));
  EXPECT_EQ(again.global_object_captions.size(), 3u);
  EXPECT_EQ(again.global_object_captions[2].count, 2);
}

TEST_F(GlobalObjectsPanelTest, AFailedLoadKeepsTheSavedCounts) {
  CountsText() = "4|5|";
  // No file at all.
  EXPECT_FALSE(controller.LoadGlobalObjectsPanel(kPanel));
  EXPECT_TRUE(controller.global_object_captions.empty());
  // After the failed load there are no captions, yet the store reports success and leaves the text
  // alone instead of emptying it.
  EXPECT_TRUE(controller.StoreGlobalObjectCounts());
  EXPECT_EQ(CountsText(), "4|5|");
  // A dropped Object (a font outside the data) would shift the counts.
  ServePanel(Object("coin", "../outside.fnt") + Object("gem"));
  EXPECT_FALSE(controller.LoadGlobalObjectsPanel(kPanel));
  ASSERT_EQ(controller.global_object_captions.size(), 1u);
  EXPECT_EQ(controller.global_object_captions[0].name, "gem");
  // Raises a count so that the store has something new to write. Written, it would put gem's
  // number in the place of coin's 4.
  controller.CountGlobalObject("gem");
  static_cast<void>(controller.StoreGlobalObjectCounts());
  EXPECT_EQ(CountsText(), "4|5|");
  EXPECT_FALSE(controller.LoadGlobalObjectsPanel(nullptr));
}

TEST_F(GlobalObjectsPanelTest, MusicRepeatsOneTrackAlternatesTwoAndKeepsTheDefaultWithNone) {
  std::string track;
  EXPECT_FALSE(PickNextMusicTrack(track));
  EXPECT_TRUE(track.empty());

  SetLocationMusicTracks({"song"});
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(PickNextMusicTrack(track));
    EXPECT_EQ(track, "song");
  }
  SetLocationMusicTracks({"song", "tune"});
  // A fixed seed makes the picks the same on each run.
  kit.Engine().Random_Seed(7);
  std::string previous = g_LastMusicTrack;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(PickNextMusicTrack(track));
    // With two tracks, never repeating the last pick means that they alternate.
    EXPECT_NE(track, previous);
    previous = track;
  }
  // Two entries of the last pick leave no candidate.
  SetLocationMusicTracks({previous, previous});
  // A lone track may repeat, as the first loop shows, but two equal entries do not count as a lone
  // track.
  EXPECT_FALSE(PickNextMusicTrack(track));
}

TEST_F(GlobalObjectsPanelTest, LevelKeyIsTechNameAndPlayer) {
  g_CurrentLocation.TechName = "forest";
  g_CurrentPlayer = 1;
  controller.RememberLevelKey();
  // Put back before the check because TearDown does not reset the player.
  g_CurrentPlayer = 0;
  EXPECT_EQ(g_ProfileManager.GetCurrentProfile()->progress.level_keys,
            (std::set<std::string>{"forest1"}));
}

}  // namespace
