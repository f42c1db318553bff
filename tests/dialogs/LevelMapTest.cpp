// The mini-game level map: the level table (clouds, slide, dots), the cloud
// and dot motion, hover over the reached levels, the completed bar, the
// drawing of a part without points, "Help" and "Menu", and the path file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GlobalMapDialog.h"
#include "engine/EngineGlobal.h"
#include "engine/ResourceSet.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"
#include "world/MiniGameList.h"
#include "world/SceneRequest.h"

namespace {

// Buttons b1..b5: circles of radius 20 around these centres.
constexpr engVector kButtonCentres[] = {{120, 620}, {320, 620}, {520, 620}, {720, 620}, {920, 620}};

std::string Point(int part, int x, int y) {
  return "<level><part>" + std::to_string(part) + "</part><level>" + std::to_string(part) +
         "</level><coords><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) +
         "</y></coords></level>";
}

class LevelMapTest : public testing::Test {
 protected:
  LevelMapTest() {
    kit.AddMainSprites({{"spt_cloud", "spt_200x100"},
                        {"spt_circle_point", "spt_64x32"},
                        {"spt_circle_point_tiny", "spt_4x4"},
                        {"spt_completed_back", "spt_100x50"},
                        {"spt_completed_blue", "spt_select"},
                        {"spt_completed_red", "spt_4x4_mask"}});
    std::string body = "<ctrls>";
    for (int i = 0; i < 5; ++i)
      body += "<ctrl><type>Button</type><name>b" + std::to_string(i + 1) + "</name><pos x=\"" +
              std::to_string(int(kButtonCentres[i].x) - 20) + "\" y=\"" +
              std::to_string(int(kButtonCentres[i].y) - 20) +
              "\"/><width>40</width><height>40</height><visible>0</visible>"
              "<sprites><spt>spt_100x50</spt></sprites></ctrl>";
    for (const char* name : {"Help", "Menu"})
      body += std::string("<ctrl><type>Button</type><name>") + name +
              "</name><width>10</width><height>10</height></ctrl>";
    for (const char* name : {"name_text", "rank_text", "scores_text"})
      body += std::string("<ctrl><type>Text</type><name>") + name +
              "</name><font_name>fnt_test</font_name><default_text>Score:</default_text></ctrl>";
    kit.AddFile("Gui/map.xml", GuiTestKit::GuiFile(body + "</ctrls>"));
    // Parts 0..4 with 2, 3, 2, 2 and 4 points; the file lists part 1 around part 0.
    kit.AddFile(CGlobalMapDialog::kLevelsPath,
                "<MainMapLevels>" + Point(1, 30, 400) + Point(0, 10, 500) + Point(1, 40, 400) +
                    Point(0, 20, 500) + Point(1, 50, 400) + Point(2, 60, 300) + Point(2, 70, 300) +
                    Point(3, 80, 200) + Point(3, 90, 200) + Point(4, 100, 100) +
                    Point(4, 110, 100) + Point(4, 120, 100) + Point(4, 130, 100) +
                    "</MainMapLevels>");
    EXPECT_TRUE(kit.LoadLayer(
        GL_BASE_GAME,
        GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CGlobalMapDialog</class_name>"
                            "<type>Dialog</type><name>level_map_dialog</name><visible>0</visible>"
                            "<enable>0</enable><ext_path>Gui/map.xml</ext_path></ctrl>"
                            "<ctrl><class_name>CXDialog</class_name><type>Dialog</type>"
                            "<name>help_global</name><visible>0</visible><enable>0</enable>"
                            "<ext_path>Gui/map.xml</ext_path></ctrl></ctrls>")));
    map = dynamic_cast<CGlobalMapDialog*>(g_GuiManager.GetDialog(GL_BASE_GAME, "level_map_dialog"));
    g_SceneSwitchRequest = [this](int id, bool now) { requests.emplace_back(id, now); };
  }
  ~LevelMapTest() override {
    g_SceneSwitchRequest = nullptr;
    g_ProfileManager.Clear();
    g_MiniGameList.entries.clear();
    g_CurrentMiniGameEntry = nullptr;
  }

  void ShowAt(int level, bool reveal) {
    map->level_request = level;
    map->reveal = reveal;
    map->Show();
  }
  std::vector<std::pair<float, float>> Drawn(const char* what) {
    std::vector<std::pair<float, float>> at;
    for (const TDrawn& drawn : kit.DrawLog())
      if (drawn.what == what) at.emplace_back(drawn.x, drawn.y);
    return at;
  }
  void Frame(engVector mouse = {0, 0}, float dt = 0.01f) {
    kit.ClearDrawLog();
    kit.RunFrame({mouse.x, mouse.y}, dt);
  }

  GuiTestKit kit;
  CGlobalMapDialog* map = nullptr;
  std::vector<std::pair<int, bool>> requests;
};

TEST_F(LevelMapTest, TheLevelTable) {
  ASSERT_NE(map, nullptr);
  const struct {
    int request;
    bool reveal;
    int level;
    engVector cloud;
    int direction;
    float shown, last;
  } cases[] = {
      {-1, true, 0, {230, 418}, -1, 0, 2},   // below: level 0, no slide
      {-1, false, 0, {-1000, 0}, -1, 2, 2},  //
      {0, true, 0, {230, 418}, 0, 0, 2},     // part 1 has three points
      {0, false, 0, {-1000, 0}, 0, 2, 2},    //
      {3, true, 3, {390, 122}, 0, 0, 3},     // part 4 has four points
      {3, false, 3, {-1000, 0}, 0, 3, 3},    //
      {5, true, 5, {230, 418}, -1, 0, 0},    // part 6 has none: no dot past the part
      {5, false, 5, {-1000, 0}, -1, 0, 0},   //
      {6, true, 0, {230, 418}, -1, 0, 2},    // above: level 0, no slide
      {6, false, 0, {-1000, 0}, -1, 2, 2},   //
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.request) + (c.reveal ? " revealed" : " shown");
    ShowAt(c.request, c.reveal);
    EXPECT_EQ(map->GetLevel(), c.level) << what;
    EXPECT_EQ(map->GetCloudPosition(), c.cloud) << what;
    EXPECT_EQ(map->GetSlideDirection(), c.direction) << what;
    EXPECT_EQ(map->IsCloudSliding(), c.reveal) << what;
    EXPECT_TRUE(map->AreDotsGrowing()) << what;
    EXPECT_FLOAT_EQ(map->GetShownDots(), c.shown) << what;
    EXPECT_FLOAT_EQ(map->GetLastDot(), c.last) << what;
  }
}

TEST_F(LevelMapTest, TheCloudSlidesOffAndTheDotsGrow) {
  ASSERT_NE(map, nullptr);
  ShowAt(3, true);
  Frame({0, 0}, 0.02f);
  EXPECT_FLOAT_EQ(map->GetCloudPosition().x, 388.0f);  // 100 per second to the left
  EXPECT_FLOAT_EQ(map->GetShownDots(), 1.0f);          // 50 per second
  for (int i = 0; i < 800 && map->IsCloudSliding(); ++i) Frame({0, 0}, 0.02f);
  EXPECT_FALSE(map->IsCloudSliding());
  EXPECT_FALSE(map->AreDotsGrowing());
  EXPECT_FLOAT_EQ(map->GetCloudPosition().x, -300.0f);
  EXPECT_FLOAT_EQ(map->GetShownDots(), 3.0f);

  ShowAt(1, true);  // slides right
  for (int i = 0; i < 2000 && map->IsCloudSliding(); ++i) Frame({0, 0}, 0.02f);
  EXPECT_FLOAT_EQ(map->GetCloudPosition().x, 2000.0f);
  ShowAt(6, true);  // no direction: the cloud stays
  Frame({0, 0}, 0.5f);
  EXPECT_FLOAT_EQ(map->GetCloudPosition().x, 230.0f);
}

TEST_F(LevelMapTest, HoverTestsOnlyTheReachedLevels) {
  ASSERT_NE(map, nullptr);
  ShowAt(2, false);
  for (int i = 0; i < 5; ++i) {
    Frame(kButtonCentres[i]);
    EXPECT_EQ(map->IsHovering(), i <= 2) << i;
    if (i <= 2) {
      EXPECT_EQ(map->GetHoveredButton(), i);
    }
  }
  Frame({600, 300});
  EXPECT_FALSE(map->IsHovering());
}

TEST_F(LevelMapTest, TheCompletedBar) {
  ASSERT_NE(map, nullptr);
  ShowAt(4, false);
  // g entries a group; the current entry's unlisted place a.
  const struct {
    int counted;
    int current;  // place among the unlisted entries
    int hovered;
    int segments;  // -1: no bar
  } cases[] = {
      {4, 3, 0, -1},   // fewer than five counted entries: no group size
      {10, 5, 0, 14},  // an earlier group is full
      {10, 4, 2, 0},   // the current group's first entry
      {10, 5, 2, 7},   // its second of two: half
      {10, 9, 4, 7},   // the same in the last group
      {15, 14, 4, 9},  // two thirds of a group of three
      {5, 4, 4, 0},    // groups of one
      {6, 5, 4, 14},   // beyond the fifth group every level is full
  };
  for (const auto& c : cases) {
    g_MiniGameList.entries.clear();
    g_MiniGameList.entries.emplace_back().listed = 1;  // listed entries are not counted
    for (int i = 0; i < c.counted; ++i) g_MiniGameList.entries.emplace_back();
    g_CurrentMiniGameEntry = &g_MiniGameList.entries[size_t(c.current + 1)];
    Frame(kButtonCentres[c.hovered]);
    EXPECT_EQ(map->GetCompletedSegments(), c.segments) << c.counted << " " << c.current;
    const auto blue = Drawn("spt_select");
    const auto red = Drawn("spt_4x4_mask");
    if (c.segments < 0) {
      EXPECT_TRUE(Drawn("spt_100x50").empty());
      continue;
    }
    const engVector anchor = CGlobalMapDialog::kBarAnchors[size_t(c.hovered)];
    EXPECT_EQ(Drawn("spt_100x50"),
              (std::vector<std::pair<float, float>>{{anchor.x - 115, anchor.y + 15}}));
    ASSERT_EQ(blue.size(), size_t(c.segments));
    for (int i = 0; i < c.segments; ++i)
      EXPECT_EQ(blue[size_t(i)], std::make_pair(anchor.x - 82 + 28.0f * i, anchor.y + 65));
    EXPECT_EQ(red.size(), c.segments <= 13 ? 1u : 0u);
  }
  g_CurrentMiniGameEntry = nullptr;  // nothing to measure: the bar stays as it was
  Frame(kButtonCentres[1]);
  EXPECT_EQ(map->GetCompletedSegments(), 14);
}

TEST_F(LevelMapTest, CloudsAndDotsAreDrawnUpToThePartWithoutPoints) {
  ASSERT_NE(map, nullptr);
  using Points = std::vector<std::pair<float, float>>;
  ShowAt(3, false);
  Frame();
  // The cloud over level 4, then the sliding one out of sight.
  EXPECT_EQ(Drawn("spt_200x100"), (Points{{730, 122}, {-1000, 0}}));
  const Points tiny = Drawn("spt_4x4");
  EXPECT_EQ(tiny.size(), 2u + 3 + 2 + 2 + 4);
  EXPECT_EQ(Drawn("spt_64x32"), (Points{{130, 100}}));  // the head at part 4's last point

  ShowAt(4, false);  // part 5 has no points: no head dot
  Frame();
  EXPECT_EQ(Drawn("spt_4x4").size(), 2u + 3 + 2 + 2 + 4);
  EXPECT_TRUE(Drawn("spt_64x32").empty());
  EXPECT_EQ(Drawn("spt_200x100"), (Points{{-1000, 0}}));
}

TEST_F(LevelMapTest, TheNameRankScoreHelpAndMenu) {
  ASSERT_NE(map, nullptr);
  TProfile profile;
  profile.name = u"Kim";
  profile.rank_name = "Lamplighter";
  profile.score = 12345;
  g_ProfileManager.AddProfile(profile);
  g_ProfileManager.SetCurrentName(u"Kim");
  ShowAt(0, false);
  const auto text = [this](const char* name) {
    return dynamic_cast<CText*>(map->FindChild(name))->GetText();
  };
  EXPECT_EQ(text("name_text"), u"Kim");
  EXPECT_EQ(text("rank_text"), u"Lamplighter");
  EXPECT_EQ(text("scores_text"), u"Score: 12,345");
  map->Show();  // the caption is kept, not read from the written text
  EXPECT_EQ(text("scores_text"), u"Score: 12,345");

  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, map->FindChild("Help"));
  EXPECT_TRUE(g_GuiManager.GetDialog(GL_BASE_GAME, "help_global")->IsVisible());
  EXPECT_TRUE(requests.empty());
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, map->FindChild("Menu"));
  EXPECT_EQ(requests, (std::vector<std::pair<int, bool>>{{1, false}}));
}

TEST_F(LevelMapTest, PointsAreAppendedByPartInFileOrder) {
  ASSERT_NE(map, nullptr);
  const auto& path = map->GetPath();
  ASSERT_EQ(path.count(1), 1u);
  std::vector<float> xs;
  for (const auto& point : path.at(1)) xs.push_back(point.x);
  EXPECT_EQ(xs, (std::vector<float>{30, 40, 50}));
  EXPECT_EQ(path.at(1)[0].level, 1);
  EXPECT_EQ(path.at(1)[0].y, 400.0f);
  EXPECT_FALSE(map->LoadLevels("missing.xml"));
  kit.AddFile("wrong.xml", "<Levels>" + Point(0, 1, 1) + "</Levels>");
  EXPECT_FALSE(map->LoadLevels("wrong.xml"));
  EXPECT_EQ(path.at(0).size(), 2u);
}

}  // namespace
