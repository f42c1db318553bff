// The stand-alone mini-game mode through the real program on the bundled
// data: a fresh player's "MGames" shows six closed groups that clicks do not
// open; once the player's save reaches the village, group 1 opens with its
// caption and leads into the mini-game scene, where the chosen entry plays,
// the level map reveals the first village (its cloud slides off, the dots
// grow), the pointer over "b1" draws the bar, "Help" opens the help book and
// "Menu" returns to the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/SceneManager.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GlobalMapDialog.h"
#include "dialogs/HelpDialog.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "world/MiniGameList.h"

namespace {

namespace fs = std::filesystem;

class MiniGameModeScenario : public ScenarioTest {
 protected:
  static std::u16string Caption(int group) {
    const auto* text = dynamic_cast<const CText*>(
        Child(GL_MAIN_MENU, "mini_games_dialog", ("GT" + std::to_string(group)).c_str()));
    return text ? text->GetText() : u"?";
  }
  static const CBaseGui* Group(int group) {
    std::string name = "G";
    name += std::to_string(group);
    return Child(GL_MAIN_MENU, "mini_games_dialog", name.c_str());
  }
  static bool GroupsOpen() {
    const auto* dialog = dynamic_cast<const CXDialog*>(Control(GL_MAIN_MENU, "mini_games_dialog"));
    return InLayer(GL_MAIN_MENU) && dialog && dialog->IsVisible() &&
           dialog->GetDialogState() == DS_IDLE;
  }
  static CGlobalMapDialog* Map() {
    return dynamic_cast<CGlobalMapDialog*>(Control(GL_BASE_GAME, "level_map_dialog"));
  }
  void ClickOn(const CBaseGui* control) {
    ASSERT_NE(control, nullptr);
    self->Click(control->GetCenter().x, control->GetCenter().y, frame);
  }
  void Shot(const char* name) {
    const fs::path shot = shots.Path() / name;
    ASSERT_TRUE(g_Engine->Screenshot_Write(shot.c_str()));
    KeepShots({shot});
  }

  CScript* self = nullptr;
  int frame = 0;
  int waitUntil = 0;
};

TEST_F(MiniGameModeScenario, GroupsOpenByTheStoryAndLeadIntoTheLevelMap) {
  std::vector<TStep> steps = {
      {"main menu",
       [this] {
         SkipToMenu(frame);
         return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "MGames");
       },
       [this] {
         ASSERT_TRUE(g_ProfileManager.AddProfile(u"Tester", ""));
         g_ProfileManager.SetCurrentProfile(u"Tester");
         ClickOn(Control(GL_MAIN_MENU, "MGames"));
       }},
      {"a fresh player's groups", [] { return GroupsOpen(); },
       [this] {
         for (int group = 1; group <= 6; ++group) {
           EXPECT_FALSE(Group(group)->IsEnabled()) << group;
           EXPECT_EQ(Caption(group), u"") << group;
         }
         ClickOn(Group(1));
         waitUntil = frame + 30;
       }},
      {"the closed group stays closed", [this] { return frame > waitUntil; },
       [this] {
         EXPECT_TRUE(Shown(GL_MAIN_MENU, "mini_games_dialog"));
         EXPECT_NE(g_SceneManager.GetRequestedId(), SCENE_MINI_GAMES);
         // The player's save reaches the village; what is in memory does not.
         TProfile* profile = g_ProfileManager.GetCurrentProfile();
         profile->progress.location_name = "village";
         profile->Save();
         profile->progress = TProgress{};
         ClickOn(Child(GL_MAIN_MENU, "mini_games_dialog", "ok"));
       }},
      {"the menu again",
       [] { return InLayer(GL_MAIN_MENU) && !Shown(GL_MAIN_MENU, "mini_games_dialog"); },
       [this] { ClickOn(Control(GL_MAIN_MENU, "MGames")); }},
      {"the village's groups", [] { return GroupsOpen() && Group(1)->IsEnabled(); },
       [this] {
         EXPECT_EQ(Caption(1), u"The workshop at dawn (1/1)");
         EXPECT_EQ(Caption(2), u"The garden by lamplight (1/1)");
         for (int group = 3; group <= 6; ++group) EXPECT_FALSE(Group(group)->IsEnabled()) << group;
         Shot("mini_game_groups.png");
         ClickOn(Group(1));
       }},
      {"the mini-game scene and its map",
       [] { return InLayer(GL_BASE_GAME) && Map() && Map()->IsVisible(); },
       [] {
         ASSERT_NE(g_CurrentMiniGameEntry, nullptr);
         EXPECT_EQ(g_CurrentMiniGameEntry->group, 1);
         EXPECT_TRUE(g_CurrentMiniGameEntry->listed);
         EXPECT_EQ(Map()->GetLevel(), 0);
         EXPECT_TRUE(Map()->IsCloudSliding());
       }},
      {"the first village revealed",
       [] { return !Map()->IsCloudSliding() && !Map()->AreDotsGrowing(); },
       [this] {
         EXPECT_FLOAT_EQ(Map()->GetCloudPosition().x, -300.0f);
         // The road into the first village, to its last dot.
         EXPECT_FLOAT_EQ(Map()->GetShownDots(), 7.0f);
         EXPECT_FLOAT_EQ(Map()->GetLastDot(), 7.0f);
         const engVector b1 = Child(GL_BASE_GAME, "level_map_dialog", "b1")->GetCenter();
         PostWindowEvent(platEventType::MouseMove, 0, b1.x, b1.y);
       }},
      {"the bar over the first village",
       [] { return Map()->IsHovering() && Map()->GetHoveredButton() == 0; },
       [this] {
         // The played entry opens its group: none of it is done yet.
         EXPECT_EQ(Map()->GetCompletedSegments(), 0);
         waitUntil = frame + 5;
       }},
      {"the bar drawn", [this] { return frame > waitUntil; },
       [this] {
         Shot("level_map.png");
         ClickOn(Child(GL_BASE_GAME, "level_map_dialog", "Help"));
       }},
      {"the help book",
       [] {
         const auto* help = dynamic_cast<const CHelpDialog*>(Control(GL_BASE_GAME, "help_global"));
         return help && help->IsVisible() && help->GetDialogState() == DS_IDLE &&
                ChildShown(GL_BASE_GAME, "help_global", "ok");
       },
       [this] {
         const auto* help = dynamic_cast<const CHelpDialog*>(Control(GL_BASE_GAME, "help_global"));
         EXPECT_GT(help->GetPageCount(), 0);
         const engVector ok = ChildCenter(GL_BASE_GAME, "help_global", "ok");
         self->Click(ok.x, ok.y, frame);
       }},
      {"the help book closed",
       [] { return !Control(GL_BASE_GAME, "help_global")->IsVisible() && Map()->IsVisible(); },
       [this] { ClickOn(Child(GL_BASE_GAME, "level_map_dialog", "Menu")); }},
      {"back in the main menu",
       [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "MGames"); },
       [] { RequestQuit(); }},
  };
  RunScript(std::move(steps), self, frame);
}

}  // namespace
