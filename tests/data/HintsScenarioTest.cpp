// The hint in the workshop through the real program on the bundled data with
// "fast_hint": a hint flies from the HUD's "ButtonHint" to the listed object
// nearest the middle of the view, its effects end and the toolbar is as it
// was; after that object is found the next hint points at the next nearest
// and a click hides it; "ShowMoveLocation" sets an arrow on the garden door.
// The workshop's two background sounds take turns. The garden's gate glides
// the view over its double-width background to the orchard and back. With
// "cheats_on" F7 shows the items' icon grid, whose click gives the item with
// a flight, and F8 the sub-location's games, whose row opens that game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "WorkshopQueries.h"
#include "WorkshopScenario.h"
#include "app/QuitRequest.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "games/ParticleHint.h"
#include "gui/BaseGui.h"
#include "gui/BaseListBox.h"
#include "gui/GuiTypes.h"
#include "gui/ListBoxBaseElement.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

namespace {

// The listed objects, nearest the middle of the view first.
std::vector<CWorldObject*> ListedByDistance() {
  CFindObject* game = Workshop();
  std::vector<CWorldObject*> listed;
  if (!game || !game->list_game) return listed;
  std::set<std::string> types;
  for (int i = 0; i < game->list_game->GetCount(); ++i)
    if (const CListBoxBaseElement* line = game->list_game->GetItem(i); line && line->description)
      types.insert(line->description->type);
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects) {
      const TStateHidingObjDesc* state = object->GetCurrentState();
      if (state && !state->no_hint && types.contains(object->GetTypeName()))
        listed.push_back(object.get());
    }
  const engVector middle(LogicalScreenSize().x / 2.0f + g_ViewTransform.offsetX,
                         LogicalScreenSize().y / 2.0f + g_ViewTransform.offsetY);
  const auto distance = [&middle](const CWorldObject* o) {
    const engVector d = o->position - middle;
    return std::hypot(d.x, d.y);
  };
  std::stable_sort(listed.begin(), listed.end(), [&](const CWorldObject* a, const CWorldObject* b) {
    return distance(a) < distance(b);
  });
  return listed;
}

bool HintReady() { return SceneFree() && ChildShown(GL_HIDING, "right_menu", "ButtonHint"); }

bool Visible(const char* widget) {
  const CBaseGui* control = Child(GL_HIDING, "toolbar_panel", widget);
  return control && control->IsVisible();
}

int HintState() {
  const CFindObject* game = Workshop();
  return game && game->hint_effect ? game->hint_effect->GetState() : -1;
}

class HintsScenario : public ScenarioTest {};

TEST_F(HintsScenario, HintFliesToTheNearestListedObjectThenTheNextAndAClickHidesIt) {
  options.switches = "fast_hint";
  CScript* self = nullptr;
  int frame = 0, mapFrames = 0, sceneFrames = 0;
  const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
  CWorldObject* first = nullptr;
  CWorldObject* second = nullptr;
  std::string firstType;
  bool listShown = false, stripShown = false;
  // The first frame a hint flies: where its stream starts.
  engVector flightStart(-1.0f, -1.0f);
  bool flying = false;
  const engVector door(130.0f, 332.0f);

  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  const std::vector<TStep> play = {
      {"the hint button", HintReady,
       [&] {
         const std::vector<CWorldObject*> listed = ListedByDistance();
         ASSERT_GE(listed.size(), 2u);
         first = listed[0];
         firstType = first->GetTypeName();
         listShown = Visible("list_game");
         stripShown = Visible("inventory");
         flying = false;
         clickAt(ChildCenter(GL_HIDING, "right_menu", "ButtonHint"));
       }},
      {"the hint flies", [&] { return flying; },
       [&] {
         EXPECT_EQ(Workshop()->hint_target.object, first) << firstType;
         const engVector button = ChildCenter(GL_HIDING, "right_menu", "ButtonHint");
         EXPECT_LT(std::hypot(flightStart.x - button.x, flightStart.y - button.y), 80.0f)
             << "from (" << flightStart.x << ", " << flightStart.y << ")";
       }},
      {"the hint's effects ended",
       [] { return HintState() == CParticleHint::kIdle && HintReady(); },
       [&] {
         EXPECT_EQ(Visible("list_game"), listShown);
         EXPECT_EQ(Visible("inventory"), stripShown);
         clickAt(ClickPoint(*first));
       }},
      {"the first found",
       [&] {
         return Found(firstType) >= 1 && !g_WorldObjectRegistry.ContainsObject(first) &&
                HintReady();
       },
       [&] {
         const std::vector<CWorldObject*> listed = ListedByDistance();
         ASSERT_FALSE(listed.empty());
         second = listed[0];
         flying = false;
         clickAt(ChildCenter(GL_HIDING, "right_menu", "ButtonHint"));
       }},
      {"the second hint flies", [&] { return flying; },
       [&] {
         EXPECT_EQ(Workshop()->hint_target.object, second) << second->GetTypeName();
         EXPECT_FALSE(Workshop()->hint_arrow_shown);
         // A click on the HUD strip, away from its buttons.
         clickAt(engVector(600.0f, 750.0f));
       }},
      {"the click hid it",
       [] { return Workshop()->hint_arrow_shown && !Workshop()->hint_target.object; },
       [&] {
         EXPECT_TRUE(Workshop()->hint_arrows.empty());
         const CBaseGui* button = Control(GL_HIDING, "ShowMoveLocation");
         ASSERT_NE(button, nullptr);
         clickAt(button->GetCenter());
       }},
      {"an arrow on the door",
       [&] {
         for (const auto& arrow : Workshop()->hint_arrows)
           if (arrow.pos == door) return true;
         return false;
       },
       [] { RequestQuit(); }},
  };
  steps.insert(steps.end(), play.begin(), play.end());
  CScript script(std::move(steps));
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    if (!flying && HintState() == CParticleHint::kFlying) {
      flying = true;
      flightStart = Workshop()->hint_effect->position;
    }
    // The brass key's pick-up and the prompts are closed as a player closes them.
    if (Shown(GL_HIDING, "Get_Object") && shown % 45 == 0)
      script.Click(ChildCenter(GL_HIDING, "Get_Object", "ok").x,
                   ChildCenter(GL_HIDING, "Get_Object", "ok").y, shown);
    TurnPopupsAway(script, shown);
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

class AmbientSoundsScenario : public ScenarioTest {};

TEST_F(AmbientSoundsScenario, TheClockAndTheFireTakeTurns) {
  CScript* self = nullptr;
  int frame = 0, mapFrames = 0, sceneFrames = 0;
  std::vector<std::string> played;
  int ticks = 0, crackles = 0;
  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  steps.push_back(
      {"four background sounds", [&] { return played.size() >= 4; }, [] { RequestQuit(); }});
  CScript script(std::move(steps));
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    if (Workshop()) {
      if (Plays("clock_tick") > ticks) played.push_back("clock_tick");
      if (Plays("fire_crackle") > crackles) played.push_back("fire_crackle");
    }
    ticks = Plays("clock_tick");
    crackles = Plays("fire_crackle");
    TurnPopupsAway(script, shown);
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "play " << i;
}

// The garden plays, nothing stands over it and no glide runs.
CFindObject* GardenAtRest() {
  auto* game = dynamic_cast<CFindObject*>(g_CurrentGame);
  return game && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == "garden" &&
                 !HasModalDialogs() && !Shown(GL_HIDING, "hint_splash") &&
                 game->camera_glide_active == 0
             ? game
             : nullptr;
}

class GardenGlideScenario : public ScenarioTest {};

TEST_F(GardenGlideScenario, TheGateGlidesTheViewToTheOrchardAndBack) {
  CScript* self = nullptr;
  int frame = 0;
  // Where a player clicks the gate: on the screen, the view's offset taken off.
  const auto clickGate = [&](size_t n) {
    const std::vector<CWorldObject*> gates = SceneObjects("orchard_gate");
    ASSERT_GT(gates.size(), n);
    const engVector at = ClickPoint(*gates[n]) - engVector(g_ViewTransform.offsetX, 0.0f);
    self->Click(at.x, at.y, frame);
  };
  float farthest = 0.0f;
  std::vector<TStep> steps = StepsIntoSubLocation(self, frame, true, 1, "the garden", [] {
    return GardenAtRest() && SceneObject("orchard_gate");
  });
  const std::vector<TStep> glide = {
      {"the courtyard's gate", [] { return GardenAtRest() && g_ViewTransform.offsetX == 0.0f; },
       [&] {
         EXPECT_EQ(g_CurrentGameDesc->back_width, 2048.0f);
         clickGate(0);
       }},
      {"in the orchard", [] { return GardenAtRest() && g_ViewTransform.offsetX == 1024.0f; },
       [&] { clickGate(1); }},
      {"back in the courtyard",
       [&] { return GardenAtRest() && farthest == 1024.0f && g_ViewTransform.offsetX == 0.0f; },
       [] { RequestQuit(); }},
  };
  steps.insert(steps.end(), glide.begin(), glide.end());
  CScript script(std::move(steps));
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    farthest = std::max(farthest, g_ViewTransform.offsetX);
    TurnPopupsAway(script, shown);
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

class DevPanelsScenario : public ScenarioTest {};

TEST_F(DevPanelsScenario, IconGridGivesAnItemAndTheGameListOpensAGame) {
  constexpr int kF7 = 118, kF8 = 119;
  options.switches = "cheats_on";
  CScript* self = nullptr;
  int frame = 0, mapFrames = 0, sceneFrames = 0;
  std::string item;
  bool flew = false;
  std::set<int> scenes, miniGames;
  int firstRow = -1;
  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  const std::vector<TStep> panels = {
      {"F7", [] { return SceneFree(); }, [&] { self->Key(kF7, frame); }},
      {"the icon grid",
       [] { return Workshop()->debug_overlay_on && !Workshop()->debug_list_entries.empty(); },
       [&] {
         ASSERT_NE(g_MainResources->GetFont("fnt_cm_obj_dialog"), nullptr);
         // The first strip item the player does not hold: the boards' bonus
         // items, which belong to the static inventory, carry no strip text.
         const auto& entries = Workshop()->debug_list_entries;
         size_t cell = 0;
         while (cell < entries.size() &&
                (entries[cell]->text_inv_desc.empty() || Held(entries[cell]->name)))
           ++cell;
         ASSERT_LT(cell, entries.size());
         item = entries[cell]->name;
         // Cells of 150 by 100 from (150, 0), five to a row.
         self->Click(225.0f + 150.0f * float(cell % 5), 50.0f + 100.0f * float(cell / 5), frame);
       }},
      {"the item given", [&] { return Held(item) && flew && g_FlyingObjectCount == 0; },
       [&] { self->Key(kF7, frame); }},
      {"the grid off", [] { return !Workshop()->debug_overlay_on && SceneFree(); },
       [&] { self->Key(kF8, frame); }},
      {"the game list", [] { return g_DevToggleF8 && Workshop()->debug_list_flag; },
       [&] {
         Workshop()->CollectDevGames(scenes, miniGames);
         ASSERT_FALSE(miniGames.empty());
         firstRow = *miniGames.begin();
         // The first mini-game row: under "Mini Games", 50 to 100 from the top.
         self->Click(700.0f, 75.0f, frame);
       }},
      {"the first row's game opened",
       [&] {
         const TGame* rec = g_CurrentMiniGame ? g_CurrentMiniGame->GetGameDesc() : nullptr;
         return rec && rec->n == firstRow && g_WindowOpenness >= 255;
       },
       [] {
         EXPECT_FALSE(g_DevToggleF8);
         RequestQuit();
       }},
  };
  steps.insert(steps.end(), panels.begin(), panels.end());
  CScript script(std::move(steps));
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    if (const CFindObject* game = Workshop(); game && !item.empty())
      flew = flew || g_FlyingObjectCount > 0 || !game->flying_objects.empty();
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_EQ(miniGames, (std::set<int>{1, 2, 61, 62}));
  // The window games' records are sub-games: the scene column lists them too.
  EXPECT_EQ(scenes, miniGames);
}

}  // namespace
