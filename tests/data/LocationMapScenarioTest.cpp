// The village's map through the real program on the bundled data. While the
// workshop is unfinished the garden's spot is drawn locked, keeps that skin
// under the mouse and ignores a press, and the lane's sign to the courtyard
// leads nowhere. Once the workshop is finished (F5 with "cheats_on") the map
// comes back with the garden open and hovered, and the signs switch to the
// courtyard and back, the room kept in the player's progress; the fair's
// spot, open from the start like the loft's and the workroom's, leads into
// the fair. The finished workshop's spot tells its text over the map, which
// takes the player's presses again once the text is closed. A finished
// village ends: its closing dialog with the score and rank, the end comic,
// the main menu with the story finished in the .save; free play then opens
// the valley's map, where the village's spot starts its game.
#include <gtest/gtest.h>

#include <vector>

#include "ScenarioScript.h"
#include "ScriptedInput.h"
#include "WorkshopScenario.h"
#include "app/QuitRequest.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/ComicsDialog.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "dialogs/GlobalMapLocations.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/NumberFormat.h"
#include "engine/TextConvert.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "world/ControllerState.h"
#include "xml/Game.h"

namespace {

constexpr int kF5 = 116;
constexpr int kGarden = 1;
constexpr int kFair = 3;

bool MapOpen() { return ChildShown(GL_HIDING, "global_map_dialog", "enter"); }

CGlobalMapHidingDialog* Map() {
  return dynamic_cast<CGlobalMapHidingDialog*>(
      g_GuiManager.GetDialog(GL_HIDING, "global_map_dialog"));
}

TGlobalMapSub* Spot(int n) {
  for (TGlobalMapSub& spot : g_MapRoom.location)
    if (spot.n == n) return &spot;
  return nullptr;
}

engVector Middle(const TGlobalMapSub& spot) {
  return spot.position + engVector(float(spot.rect.right) / 2.0f, float(spot.rect.bottom) / 2.0f);
}

// The skin the map draws the spot with where the mouse rests now.
const engQuadSprite* DrawnSkin(const TGlobalMapSub& spot) {
  engVector mouse;
  g_Engine->Input_GetMousePos(&mouse.x, &mouse.y);
  const bool inside = CGlobalMapHidingDialog::FindSpotAt(g_MapRoom, mouse) == &spot;
  return CGlobalMapHidingDialog::GetSpotState(spot, inside).sprite_handle;
}

int StoredRoom() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? profile->progress.GetLocationState(g_CurrentPlayer).map_room : -1;
}

// The text a dialog's text control shows.
std::u16string TextOf(const char* dialog, const char* name) {
  const auto* text = dynamic_cast<const CText*>(Child(GL_HIDING, dialog, name));
  return text ? text->GetText() : std::u16string(u"(none)");
}

// The player "Tester" as the .save on disk has it; null without.
TProfile* SavedTester() {
  TProfile* profile = g_ProfileManager.FindProfileNoCase(u"Tester");
  return profile && profile->LoadSave() ? profile : nullptr;
}

// A profile "Tester" whose village has every sub-location done, saved.
void SeedFinishedVillage(int score) {
  ASSERT_TRUE(g_ProfileManager.AddProfile(u"Tester", ""));
  g_ProfileManager.SetCurrentProfile(u"Tester");
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  ASSERT_NE(profile, nullptr);
  profile->progress.location_name = "village";
  const std::pair<int, int> starts[] = {{0, 0}, {1, 50}, {2, 0}, {3, 0}, {4, 0}};
  for (const auto& [sub, game] : starts) {
    TGameProgress& record = profile->progress.sub_location_progress[sub];
    record.sub_location_number = sub;
    record.game_number = game;
    record.sub_location_done = 1;
  }
  profile->progress.saved_score = score;
  profile->score = score;
  profile->Save();
}

class LocationMapScenario : public ScenarioTest {};

TEST_F(LocationMapScenario, TheGardenAndTheCourtyardOpenWithTheFinishedWorkshop) {
  options.switches = "cheats_on";
  CScript* self = nullptr;
  int frame = 0, mapFrames = 0, againFrames = 0, sceneFrames = 0, clickFrame = 0;
  const auto clickAt = [&](const engVector& at) {
    clickFrame = frame;
    self->Click(at.x, at.y, frame);
  };
  // Some frames after the last click: its press and release are taken.
  const auto settled = [&] { return frame > clickFrame + 10; };
  // The lane's sign and the courtyard's, as the village's map places them.
  const engVector laneSign(940.0f, 300.0f), courtyardSign(120.0f, 610.0f);

  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, MapOpen);
  const std::vector<TStep> locked = {
      {"the map faded in", [&] { return ++mapFrames > 150; },
       [&] {
         ASSERT_EQ(g_MapRoomIndex, 0);
         const TGlobalMapSub* garden = Spot(kGarden);
         ASSERT_NE(garden, nullptr);
         EXPECT_FALSE(garden->available);
         for (const int open : {2, kFair, 4}) {
           const TGlobalMapSub* spot = Spot(open);
           ASSERT_NE(spot, nullptr) << open;
           EXPECT_TRUE(spot->available) << open;
           EXPECT_FALSE(spot->finished) << open;
         }
         ASSERT_EQ(g_MapRoom.transitions.size(), 1u);
         EXPECT_FALSE(g_MapRoom.transitions.front().enabled);
         clickAt(Middle(*garden));
       }},
      // The press on the locked spot chooses nothing; under the mouse it
      // keeps the locked skin.
      {"the garden pressed", settled,
       [&] {
         const TGlobalMapSub& garden = *Spot(kGarden);
         engVector mouse;
         g_Engine->Input_GetMousePos(&mouse.x, &mouse.y);
         ASSERT_EQ(CGlobalMapHidingDialog::FindSpotAt(g_MapRoom, mouse), &garden);
         EXPECT_EQ(DrawnSkin(garden), garden.state_inactive.sprite_handle);
         EXPECT_NE(DrawnSkin(garden), garden.state_over.sprite_handle);
         EXPECT_EQ(Map()->GetChosenSubLocation(), -1);
         EXPECT_TRUE(MapOpen());
         clickAt(laneSign);
       }},
      {"the inert sign clicked", settled,
       [&] {
         EXPECT_EQ(g_MapRoomIndex, 0);
         EXPECT_EQ(g_MapRoom.room_id, 0);
         EXPECT_EQ(StoredRoom(), 0);
         EXPECT_TRUE(MapOpen());
         clickAt(Middle(*Spot(0)));
       }},
      {"the workshop", [&] { return SceneFree() && ++sceneFrames > 30; },
       [&] { self->Key(kF5, frame); }},
      {"the level's end", [] { return !Workshop(); }, {}},
      {"the map again", [&] { return WorkbenchClosed(self, frame) && MapOpen(); }, {}},
      {"the map again faded in",
       [&] { return WorkbenchClosed(self, frame) && ++againFrames > 150; },
       [&] {
         ASSERT_EQ(g_MapRoomIndex, 0);
         const TGlobalMapSub* garden = Spot(kGarden);
         ASSERT_NE(garden, nullptr);
         EXPECT_TRUE(garden->available);
         EXPECT_TRUE(Spot(0)->finished);
         EXPECT_TRUE(g_MapRoom.transitions.front().enabled);
         // The HUD is in map mode: the workshop's find list is gone.
         EXPECT_FALSE(ChildShown(GL_HIDING, "toolbar_panel", "list_game"));
         clickAt(Middle(*Spot(0)));
       }},
      // The finished workshop tells its text over the map, which stays.
      {"the workshop's text", [] { return ChildShown(GL_HIDING, "help_dialog", "ok"); },
       [&] {
         EXPECT_EQ(TextOf("help_dialog", "rich_text_level"), u"The workshop");
         EXPECT_EQ(TextOf("help_dialog", "rich_text"),
                   u"Every lantern on the shelf is lit and mended.");
         EXPECT_EQ(g_GuiManager.GetTopModalDialog(), Control(GL_HIDING, "help_dialog"));
         EXPECT_TRUE(MapOpen());
         EXPECT_EQ(Map()->GetChosenSubLocation(), -1);
         clickAt(ChildCenter(GL_HIDING, "help_dialog", "ok"));
       }},
      {"the text closed", [&] { return settled() && !Shown(GL_HIDING, "help_dialog"); },
       [&] {
         EXPECT_TRUE(MapOpen());
         EXPECT_EQ(g_GuiManager.GetTopModalDialog(), Control(GL_HIDING, "global_map_dialog"));
         EXPECT_EQ(Map()->GetChosenSubLocation(), -1);
         EXPECT_EQ(g_MapRoomIndex, 0);
         // Only the mouse comes over the garden: a press would choose it.
         const engVector garden = Middle(*Spot(kGarden));
         PostWindowEvent(platEventType::MouseMove, 0, garden.x, garden.y);
         clickFrame = frame;
       }},
      {"the garden under the mouse", settled,
       [&] {
         const TGlobalMapSub& garden = *Spot(kGarden);
         EXPECT_EQ(DrawnSkin(garden), garden.state_over.sprite_handle);
         clickAt(laneSign);
       }},
      {"the courtyard", [] { return g_MapRoomIndex == 1; },
       [&] {
         EXPECT_EQ(g_MapRoom.room_id, 1);
         // The HUD names the room the map shows.
         EXPECT_EQ(TextOf("right_menu", "place_desc"), u"The courtyard behind the workshop");
         ASSERT_EQ(g_MapRoom.location.size(), 1u);
         EXPECT_EQ(g_MapRoom.location.front().n, kGarden);
         EXPECT_TRUE(g_MapRoom.location.front().available);
         EXPECT_TRUE(g_MapRoom.transitions.front().enabled);
         EXPECT_EQ(StoredRoom(), 1);
         EXPECT_TRUE(MapOpen());
         clickAt(courtyardSign);
       }},
      {"the lane again", [] { return g_MapRoomIndex == 0; },
       [&] {
         EXPECT_EQ(g_MapRoom.room_id, 0);
         EXPECT_EQ(g_MapRoom.location.size(), 5u);
         EXPECT_EQ(StoredRoom(), 0);
         EXPECT_TRUE(MapOpen());
         clickAt(Middle(*Spot(kFair)));
       }},
      {"the fair",
       [] {
         return g_CurrentGame && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == "fair";
       },
       [] {
         EXPECT_EQ(g_CurrentSubLocation, kFair);
         RequestQuit();
       }},
  };
  steps.insert(steps.end(), locked.begin(), locked.end());
  CScript script(std::move(steps));
  self = &script;
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  EXPECT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

TEST_F(LocationMapScenario, TheFinishedVillageEndsAndFreePlayStartsItAgain) {
  constexpr int kScore = 4321;
  CScript* self = nullptr;
  int frame = 0, endFrames = 0, valleyFrames = 0;
  const auto clickOn = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
  const auto menuReady = [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); };
  const auto valleyOpen = [] {
    return InLayer(GL_HIDING) && Shown(GL_HIDING, "global_map_dialog_locations");
  };
  const std::vector<TStep> steps = {
      {"main menu",
       [&] {
         SkipToMenu(frame);
         return menuReady();
       },
       [] { SeedFinishedVillage(kScore); }},
      {"play", menuReady, [&] { clickOn(Control(GL_MAIN_MENU, "Play")->GetCenter()); }},
      // The map finds every sub-location done and asks for the end.
      {"the village's end",
       [&] {
         return ChildShown(GL_HIDING, "end_location_dialog", "button_ok") && ++endFrames > 60;
       },
       [&] {
         EXPECT_EQ(TextOf("end_location_dialog", "game_score"), FormatThousands(kScore));
         std::u16string rank;
         ASSERT_TRUE(Utf8ToWide(g_ProfileManager.GetCurrentProfile()->GetRankName(), rank));
         EXPECT_EQ(TextOf("end_location_dialog", "rank"), rank);
         EXPECT_TRUE(Shown(GL_HIDING, "global_map_dialog"));
         clickOn(ChildCenter(GL_HIDING, "end_location_dialog", "button_ok"));
       }},
      {"the end comic",
       [] {
         const auto* comics = dynamic_cast<CComicsDialog*>(Control(GL_HIDING, "comics_dialog"));
         return comics && comics->IsVisible() && comics->GetComicsState() == 1;
       },
       [&] {
         const auto* comics = dynamic_cast<CComicsDialog*>(Control(GL_HIDING, "comics_dialog"));
         ASSERT_EQ(comics->GetPages().size(), 2u);
         EXPECT_NE(comics->GetPages()[0], nullptr);
         EXPECT_NE(comics->GetPages()[1], nullptr);
         const auto* map =
             dynamic_cast<CGlobalMapHidingDialog*>(Control(GL_HIDING, "global_map_dialog"));
         ASSERT_NE(map, nullptr);
         EXPECT_EQ(map->GetEndStage(), 2);
         EXPECT_FALSE(Shown(GL_HIDING, "end_location_dialog"));
         clickOn(ChildCenter(GL_HIDING, "comics_dialog", "ok"));
       }},
      // The village is the last location: the story is finished.
      {"the main menu after the end",
       [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "FreePlay"); },
       [&] {
         const TProfile* saved = SavedTester();
         ASSERT_NE(saved, nullptr);
         EXPECT_EQ(saved->progress.story_completed, 1);
         EXPECT_FALSE(Control(GL_MAIN_MENU, "Play")->IsEnabled());
         clickOn(Control(GL_MAIN_MENU, "FreePlay")->GetCenter());
       }},
      {"the valley", valleyOpen, {}},
      {"the valley faded in", [&] { return valleyOpen() && ++valleyFrames > 150; },
       [&] {
         ASSERT_EQ(g_MapRoom.location.size(), 1u);
         const TGlobalMapSub& village = g_MapRoom.location.front();
         EXPECT_EQ(village.name, "village");
         EXPECT_TRUE(village.available);
         EXPECT_NE(village.state_general.sprite_handle, nullptr);
         clickOn(Middle(village));
       }},
      {"the village's game in free play", [] { return Workshop() != nullptr; },
       [] {
         EXPECT_TRUE(g_FreePlayMode);
         EXPECT_EQ(g_CurrentSubLocation, 0);
         const auto* valley =
             dynamic_cast<CGlobalMapLocations*>(Control(GL_HIDING, "global_map_dialog_locations"));
         ASSERT_NE(valley, nullptr);
         EXPECT_EQ(valley->GetSelectedLocationName(), "village");
         EXPECT_FALSE(valley->IsVisible());
         RequestQuit();
       }},
  };
  CScript script(steps);
  self = &script;
  script.LetTheStoryPlay();
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  EXPECT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

}  // namespace
