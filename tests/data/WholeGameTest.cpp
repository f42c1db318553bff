// The whole game on the bundled data, in-process and headless: start-up, a
// profile made through the profile manager, the main menu's play button, the
// loading of the village, its global map and its scene objects shot, the
// in-game menu by Escape and by the HUD, the exit question, quit; then a second start finds the
// profile and its progress. Input is scripted as the window's events, one step a frame once the
// step before has come true.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/RunGame.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/SceneState.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "platform/image/Image.h"
#include "platform/window/PlatEvent.h"
#include "platform/window/PlatWindow.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"

namespace {

namespace fs = std::filesystem;

size_t SceneObjectCount() {
  size_t count = 0;
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) count += field.objects.size();
  return count;
}

class WholeGame : public ScenarioTest {};

// Named for the thread checks: the scene's loader thread and the preloader
// run beside the frames.
TEST_F(WholeGame, ThreadsFromTheMenuIntoTheVillageKeepTheProfile) {
  const fs::path shot = shots.Path() / "village.jpg";
  const fs::path mapShot = shots.Path() / "map.jpg";
  engVector mapCentre;
  int mapFrames = 0;
  CScript* self = nullptr;
  int frame = 0;
  int sceneFrames = 0;
  size_t objects = 0;
  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  const std::vector<TStep> inTheVillage = {
      // The map has faded in: its shot, then into the village.
      {"global map", [&] { return ++mapFrames > 150; },
       [&] {
         ASSERT_TRUE(g_Engine->Screenshot_Write(mapShot.c_str()));
         const engVector at = Child(GL_HIDING, "global_map_dialog", "enter")->GetCenter();
         mapCentre = Child(GL_HIDING, "global_map_dialog", "panel")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      // A new player is offered the guide; this one declines it.
      {"the guide's welcome", [] { return ChildShown(GL_HIDING, "hint_splash", "button_no"); },
       [&] {
         const engVector at = Child(GL_HIDING, "hint_splash", "button_no")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      {"the welcome closed", [] { return !Shown(GL_HIDING, "hint_splash"); }, {}},
      {"scene",
       [&] {
         if (!g_CurrentGame || SceneObjectCount() == 0) return false;
         return ++sceneFrames > 90;  // the fade-in is over
       },
       [&] {
         objects = SceneObjectCount();
         ASSERT_TRUE(g_Engine->Screenshot_Write(shot.c_str()));
       }},
      // Escape opens the in-game menu and closes it again; the HUD's menu
      // button opens it too.
      {"in the scene", [] { return true; }, [&] { self->Key(kEscape, frame); }},
      {"in-game menu by Escape", [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
       [&] { self->Key(kEscape, frame); }},
      {"in-game menu closed", [] { return !Shown(GL_HIDING, "menu_dialog"); },
       [&] {
         const engVector at = Child(GL_HIDING, "right_menu", "ButtonMenu")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      {"in-game menu", [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
       [&] {
         const engVector at = Child(GL_HIDING, "menu_dialog", "button_menu")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      // Escape in the menu asks whether to quit; Escape again takes it back.
      {"back in the main menu", [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); },
       [&] { self->Key(kEscape, frame); }},
      {"exit question", [] { return Shown(GL_MAIN_MENU, "exit_dialog"); },
       [&] { self->Key(kEscape, frame); }},
      {"exit question gone", [] { return !Shown(GL_MAIN_MENU, "exit_dialog"); },
       [] { RequestQuit(); }},
  };
  steps.insert(steps.end(), inTheVillage.begin(), inTheVillage.end());
  CScript script(std::move(steps));
  self = &script;
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  KeepShots({shot, mapShot});
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_GE(objects, 18u);

  imgImage picture;
  ASSERT_TRUE(ReadPicture(shot, picture));
  ASSERT_EQ(picture.width, 1024);
  ASSERT_EQ(picture.height, 768);
  // The HUD strip along the bottom edge, painted wood, is drawn undimmed.
  EXPECT_GT(Brightness(picture, 0, 712, picture.width, 768), 40.0);
  // The scene as the README shows it, within loose bounds: flames and
  // motes move, but every object and the background sit where they were.
  // The map dialog's parchment shows bright over the village's map.
  imgImage map;
  ASSERT_TRUE(ReadPicture(mapShot, map));
  const int mx = int(mapCentre.x), my = int(mapCentre.y);
  EXPECT_GT(Brightness(map, mx - 200, my - 60, mx + 200, my + 40), 150.0);
  EXPECT_GT(Brightness(map, 0, 0, map.width, 150), 90.0);

  imgImage reference;
  ASSERT_TRUE(ReadPicture(fs::path(ENGINE_SOURCE_DIR) / "docs/screenshots/village.jpg", reference));
  const std::vector<double> shown = CellMeans(picture), expected = CellMeans(reference);
  double largest = 0.0, total = 0.0;
  for (size_t i = 0; i < shown.size(); ++i) {
    largest = std::max(largest, std::abs(shown[i] - expected[i]));
    total += std::abs(shown[i] - expected[i]);
  }
  EXPECT_LT(largest, 48.0);
  EXPECT_LT(total / double(shown.size()), 8.0);

  // The second start: the profile and the location it reached.
  g_ProfileManager.Clear();
  std::string location;
  std::u16string current;
  int frame2 = 0;
  CScript again({{"main menu",
                  [&] {
                    SkipToMenu(frame2);
                    return InLayer(GL_MAIN_MENU);
                  },
                  [&] {
                    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
                      current = profile->name;
                      if (profile->LoadSave()) location = profile->progress.location_name;
                    }
                    RequestQuit();
                  }}});
  options.frameObserver = again.Observer(frame2);
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(again.Finished()) << "stuck at: " << again.Stuck();
  EXPECT_EQ(current, u"Tester");
  EXPECT_EQ(location, "village");
}

}  // namespace
