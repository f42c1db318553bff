// The workshop's back door and the changes it carries into the garden,
// through the real program on the bundled data. While the workshop is
// unfinished the door shows no passage cursor and a click on it goes
// nowhere; the rain barrel's tap, opened there, is recorded for the garden's
// game. Once the workshop is finished (F5 with "cheats_on") and entered
// again from the map, the door leads into the garden, whose fountain is
// enabled and flowing. A second run that stands in the workshop finds its
// scene as it was left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "WorkshopQueries.h"
#include "WorkshopScenario.h"
#include "app/QuitRequest.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/CurrentGame.h"
#include "games/FindObject.h"
#include "gui/GuiTypes.h"
#include "world/ControllerState.h"
#include "world/SubLocationDependencies.h"
#include "world/WorldObject.h"
#include "xml/Game.h"
#include "xml/Location.h"

namespace {

constexpr int kF5 = 116;
constexpr int kGarden = 1, kGardenGame = 50;
constexpr int kPassageCursor = 6;

TProgress* Progress() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? &profile->progress : nullptr;
}

// The garden plays and nothing stands over it.
CFindObject* Garden() {
  auto* game = dynamic_cast<CFindObject*>(g_CurrentGame);
  return game && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == "garden" &&
                 !HasModalDialogs() && !Shown(GL_HIDING, "hint_splash")
             ? game
             : nullptr;
}

// The map's "enter" once the map has faded in, until the workshop is free.
std::vector<TStep> BackIntoTheWorkshop(CScript* const& self, const int& frame, int& mapFrames) {
  return {
      {"the map",
       [&self, &frame] {
         return WorkbenchClosed(self, frame) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
       },
       {}},
      {"the map faded in",
       [&self, &frame, &mapFrames] { return WorkbenchClosed(self, frame) && ++mapFrames > 150; },
       [&self, &frame] {
         const engVector at = ChildCenter(GL_HIDING, "global_map_dialog", "enter");
         self->Click(at.x, at.y, frame);
       }},
      {"the workshop again", [] { return SceneFree(); }, {}},
  };
}

class PassageScenario : public ScenarioTest {};

TEST_F(PassageScenario, TheBackDoorOpensWithTheGardenAndCarriesTheRainBarrelsWater) {
  options.switches = "cheats_on";
  {
    CScript* self = nullptr;
    int frame = 0, mapFrames = 0, sceneFrames = 0, doorFrame = 0, reentryMapFrames = 0;
    const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
    std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
    const std::vector<TStep> unfinished = {
        {"click the door", [] { return SceneFree() && SceneObject("garden_door"); },
         [&] {
           doorFrame = frame;
           clickAt(ClickPoint(*SceneObject("garden_door")));
         }},
        // The press and release have been taken a few frames on; the mouse
        // still rests on the door.
        {"the door clicked", [&] { return frame > doorFrame + 4; },
         [&] {
           EXPECT_NE(Workshop()->cursor_index, kPassageCursor);
           EXPECT_EQ(Workshop()->sub_location_request, -1);
           EXPECT_EQ(g_CurrentSubLocation, 0);
           clickAt(ClickPoint(*SceneObject("rain_tap")));
         }},
        {"the tap opened", [] { return StateOf(SceneObject("rain_tap")) == 1; },
         [] {
           EXPECT_EQ(g_CurrentSubLocation, 0);
           const TProgress* progress = Progress();
           ASSERT_NE(progress, nullptr);
           EXPECT_TRUE(progress->object_name_sets.contains(kGardenGame) &&
                       progress->object_name_sets.at(kGardenGame).contains("fountain"));
           EXPECT_TRUE(progress->object_name_pairs.contains(kGardenGame) &&
                       progress->object_name_pairs.at(kGardenGame).contains("fountain"));
         }},
        {"finish the workshop", [] { return SceneFree(); }, [&] { self->Key(kF5, frame); }},
        {"the level's end", [] { return !Workshop(); },
         [] {
           bool emotionOk = true;
           EXPECT_TRUE(AreSubLocationDependenciesMet(kGarden, g_CurrentLocation, emotionOk));
         }},
    };
    steps.insert(steps.end(), unfinished.begin(), unfinished.end());
    const std::vector<TStep> back = BackIntoTheWorkshop(self, frame, reentryMapFrames);
    steps.insert(steps.end(), back.begin(), back.end());
    const std::vector<TStep> finished = {
        {"the door under the mouse",
         [&] {
           if (frame % 20 == 0 && SceneObject("garden_door"))
             clickAt(ClickPoint(*SceneObject("garden_door")));
           return g_CurrentSubLocation == kGarden && Garden();
         },
         {}},
        // The garden's first update takes what the workshop recorded for it.
        {"the fountain enabled",
         [] {
           const CWorldObject* fountain = Garden() ? SceneObject("fountain") : nullptr;
           return fountain && fountain->enabled;
         },
         [] {
           EXPECT_EQ(g_CurrentGameNumber, kGardenGame);
           EXPECT_EQ(SceneObject("fountain")->current_state, 1);
           EXPECT_TRUE(Progress()->object_name_pairs[kGardenGame].empty());
           EXPECT_TRUE(Progress()->object_name_sets[kGardenGame].empty());
           RequestQuit();
         }},
    };
    steps.insert(steps.end(), finished.begin(), finished.end());
    CScript script(std::move(steps));
    self = &script;
    options.frameObserver = script.Observer(frame);
    EXPECT_EQ(RunGame(options), 0);
    ASSERT_TRUE(script.Finished()) << "first run stuck at: " << script.Stuck();
  }

  // The player's save is put back in the workshop through the profile code.
  {
    CScript* self = nullptr;
    int frame = 0, mapFrames = 0;
    std::vector<TStep> steps = {
        {"main menu",
         [&frame] {
           SkipToMenu(frame);
           return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play");
         },
         [] {
           g_ProfileManager.SetCurrentProfile(u"Tester");
           TProfile* profile = g_ProfileManager.GetCurrentProfile();
           ASSERT_NE(profile, nullptr);
           profile->progress.GetLocationState(0).sub_location = 0;
           profile->Save();
         }},
        {"play", [] { return Shown(GL_MAIN_MENU, "Play"); },
         [&] {
           const engVector at = Control(GL_MAIN_MENU, "Play")->GetCenter();
           self->Click(at.x, at.y, frame);
         }},
    };
    const std::vector<TStep> back = BackIntoTheWorkshop(self, frame, mapFrames);
    steps.insert(steps.end(), back.begin(), back.end());
    steps.push_back({"the scene as it was left", [] { return SceneFree(); },
                     [] {
                       EXPECT_EQ(StateOf(SceneObject("rain_tap")), 1);
                       RequestQuit();
                     }});
    CScript script(std::move(steps));
    self = &script;
    options.frameObserver = script.Observer(frame);
    EXPECT_EQ(RunGame(options), 0);
    ASSERT_TRUE(script.Finished()) << "second run stuck at: " << script.Stuck();
  }
}

}  // namespace
