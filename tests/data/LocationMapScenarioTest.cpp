// The village's map through the real program on the bundled data. While the
// workshop is unfinished the garden's spot is drawn locked, keeps that skin
// under the mouse and ignores a press, and the lane's sign to the courtyard
// leads nowhere. Once the workshop is finished (F5 with "cheats_on") the map
// comes back with the garden open and hovered, and the signs switch to the
// courtyard and back, the room kept in the player's progress.
#include <gtest/gtest.h>

#include <vector>

#include "ScenarioScript.h"
#include "ScriptedInput.h"
#include "WorkshopScenario.h"
#include "app/QuitRequest.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "world/ControllerState.h"

namespace {

constexpr int kF5 = 116;
constexpr int kGarden = 1;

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
         // Only the mouse comes over the garden: a press would choose it.
         PostWindowEvent(platEventType::MouseMove, 0, Middle(*garden).x, Middle(*garden).y);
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
         EXPECT_EQ(g_MapRoom.location.size(), 2u);
         EXPECT_EQ(StoredRoom(), 0);
         EXPECT_TRUE(MapOpen());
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

}  // namespace
