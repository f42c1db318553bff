// The in-game menu dims the whole paused scene, its HUD strip, score and
// time bar included, through the real start-up on the bundled data.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/RenderCallbacks.h"
#include "app/RunGame.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "games/CurrentGame.h"
#include "gui/GuiTypes.h"
#include "platform/image/Image.h"
#include "xml/GameParams.h"

namespace {

namespace fs = std::filesystem;

class HudDimming : public ScenarioTest {};

TEST_F(HudDimming, TheMenuDimsTheHudWithTheScene) {
  const fs::path playing = shots.Path() / "playing.jpg";
  const fs::path paused = shots.Path() / "paused.jpg";
  CScript* self = nullptr;
  int frame = 0;
  int sceneFrames = 0;
  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  const std::vector<TStep> pausedSteps = {
      {"global map", [] { return ChildShown(GL_HIDING, "global_map_dialog", "enter"); },
       [&] {
         const engVector at = ChildCenter(GL_HIDING, "global_map_dialog", "enter");
         self->Click(at.x, at.y, frame);
       }},
      // The scene has faded in, its talk and title card are gone and nothing
      // dims it.
      {"scene",
       [&] {
         if (Shown(GL_HIDING, "dialog_dialogs") || Shown(GL_HIDING, "title_game_dialog"))
           sceneFrames = 0;
         return g_CurrentGame && g_DimAlpha == 0.0f && ++sceneFrames > 90;
       },
       [&] {
         ASSERT_TRUE(g_Engine->Screenshot_Write(playing.c_str()));
         self->Key(kEscape, frame);
       }},
      {"menu dimmed",
       [] {
         return ChildShown(GL_HIDING, "menu_dialog", "button_resume") &&
                g_DimAlpha >= float(g_GameParams.black_alpha);
       },
       [&] {
         ASSERT_TRUE(g_Engine->Screenshot_Write(paused.c_str()));
         RequestQuit();
       }},
  };
  steps.insert(steps.end(), pausedSteps.begin(), pausedSteps.end());
  CScript script(std::move(steps));
  self = &script;
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  KeepShots({playing, paused});
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();

  imgImage before, after;
  ASSERT_TRUE(ReadPicture(playing, before));
  ASSERT_TRUE(ReadPicture(paused, after));
  // The scene above the menu's panel, and the HUD strip with its score, time
  // bar and menu button: both darken (the HUD at least by black_alpha).
  const double scene = Brightness(after, 0, 0, 1024, 180) / Brightness(before, 0, 0, 1024, 180);
  const double hud = Brightness(after, 0, 712, 1024, 768) / Brightness(before, 0, 712, 1024, 768);
  EXPECT_LT(scene, 0.5);
  EXPECT_LT(hud, 1.0 - double(g_GameParams.black_alpha) / 255.0 + 0.05);
}

}  // namespace
