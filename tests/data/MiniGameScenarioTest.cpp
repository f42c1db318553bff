// The loft's puzzles played through the real program, headless, on the
// bundled data: the player's save puts them in the loft, so the map's
// "enter" leads there; each puzzle's hotspot is clicked, its window opens
// over the scene with the game of its record, and the window's close button
// closes it again, the scene playing on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr int kLoft = 2;

struct TPuzzle {
  const char* hotspot;  // the scene object's type
  int game;             // the game record it opens
  int gameType;
};
const TPuzzle kPuzzles[] = {
    {"loft_safe", 1, 17}, {"loft_door", 2, 26}, {"loft_circuit", 3, 31}, {"loft_owl", 4, 58}};

CWorldObject* SceneObject(const std::string& type) {
  for (const auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (const THidingObjectDesc* desc = object->GetDescription(); desc && desc->type == type)
        return object.get();
  return nullptr;
}

// The loft plays and nothing stands over it.
bool LoftFree() {
  return g_CurrentGame && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == "loft" &&
         !g_CurrentMiniGame && g_WindowOpenness == 0 && !HasModalDialogs() &&
         !Shown(GL_HIDING, "hint_splash") && !Shown(GL_HIDING, "promt_dialog");
}

// The window of the record is open all the way, its close button pressable.
bool WindowOpen(int game) {
  const TGame* rec = g_CurrentMiniGame ? g_CurrentMiniGame->GetGameDesc() : nullptr;
  return rec && rec->n == game && g_WindowOpenness >= 255 && Shown(GL_HIDING, "CloseMiniWindowBtn");
}

class MiniGameScenario : public ScenarioTest {};

TEST_F(MiniGameScenario, EachLoftPuzzleOpensInItsWindowAndCloses) {
  CScript* self = nullptr;
  int frame = 0;
  std::vector<int> openedTypes;
  const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
  std::vector<TStep> steps = {
      // The player's save stands in the loft, written through the profile
      // code before Play reads it.
      {"main menu",
       [&] {
         SkipToMenu(frame);
         return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play");
       },
       [] {
         ASSERT_TRUE(g_ProfileManager.AddProfile(u"Tester", ""));
         g_ProfileManager.SetCurrentProfile(u"Tester");
         TProfile* profile = g_ProfileManager.GetCurrentProfile();
         ASSERT_NE(profile, nullptr);
         profile->progress.location_name = "village";
         profile->progress.GetLocationState(0).sub_location = kLoft;
         profile->Save();
       }},
      {"play", [] { return Shown(GL_MAIN_MENU, "Play"); },
       [&] { clickAt(Control(GL_MAIN_MENU, "Play")->GetCenter()); }},
      {"the map",
       [] { return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter"); },
       [&] { clickAt(ChildCenter(GL_HIDING, "global_map_dialog", "enter")); }},
      // The map takes the press once it has faded in.
      {"the loft",
       [&] {
         if (!g_CurrentGame && ChildShown(GL_HIDING, "global_map_dialog", "enter") &&
             frame % 60 == 0)
           clickAt(ChildCenter(GL_HIDING, "global_map_dialog", "enter"));
         return LoftFree() && SceneObject("loft_owl");
       },
       [] { EXPECT_EQ(g_CurrentSubLocation, kLoft); }},
  };
  for (const TPuzzle& puzzle : kPuzzles) {
    const std::string name = puzzle.hotspot;
    const std::vector<TStep> play = {
        {"click the " + name, [&, name] { return LoftFree() && SceneObject(name); },
         [&, name] { clickAt(ClickPoint(*SceneObject(name))); }},
        {"the window of game " + std::to_string(puzzle.game),
         [&, puzzle] { return WindowOpen(puzzle.game); },
         [&] {
           openedTypes.push_back(g_CurrentMiniGame->GetGameDesc()->game_type);
           clickAt(Control(GL_HIDING, "CloseMiniWindowBtn")->GetCenter());
         }},
        {name + " closed", [] { return LoftFree(); }, {}},
    };
    steps.insert(steps.end(), play.begin(), play.end());
  }
  steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
  CScript script(std::move(steps));
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    // The guide's welcome and the prompts are turned away as a player does.
    if (shown % 45 == 0) {
      if (ChildShown(GL_HIDING, "hint_splash", "button_no"))
        clickAt(ChildCenter(GL_HIDING, "hint_splash", "button_no"));
      else if (Shown(GL_HIDING, "promt_dialog"))
        clickAt(ChildCenter(GL_HIDING, "promt_dialog", "ok"));
    }
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  std::vector<int> expected;
  for (const TPuzzle& puzzle : kPuzzles) expected.push_back(puzzle.gameType);
  EXPECT_EQ(openedTypes, expected);
}

}  // namespace
