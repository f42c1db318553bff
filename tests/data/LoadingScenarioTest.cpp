// The way into the village through the real start-up, headless: while the
// scene loader reads the location behind the loading screen, frames keep
// coming and the bar they draw grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/HidingObjectsScene.h"
#include "app/LoaderThread.h"
#include "app/QuitRequest.h"
#include "app/player/ProfileManager.h"
#include "engine/SceneState.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"

namespace {

class LoadingScreen : public ScenarioTest {};

TEST_F(LoadingScreen, TheBarGrowsWhileTheLoaderReadsTheVillage) {
  CScript* self = nullptr;
  int frame = 0;
  // The bar's progress in each frame drawn while the loader ran.
  std::vector<float> drawn;
  bool loadSeen = false;
  std::vector<TStep> steps =
      StepsIntoTheVillage(self, frame, [&] { return loadSeen && InLayer(GL_HIDING); });
  steps.push_back({"quit", [] { return true; }, [] { RequestQuit(); }});
  CScript script(std::move(steps));
  self = &script;
  // Told the loading frames too, which look only at the load's progress.
  options.observeLoading = true;
  options.frameObserver = [&](int count) {
    frame = count;
    if (!g_SceneReady) {
      if (g_LoaderThread.IsHeld() && !g_SceneLoaded.load(std::memory_order_acquire)) {
        loadSeen = true;
        drawn.push_back(CHidingObjectsScene::LoadingProgress());
      }
      return;
    }
    script.OnFrame(count);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();

  std::string told;
  for (float value : drawn) told += std::to_string(int(value)) + " ";
  SCOPED_TRACE("drawn: " + told);
  // Frames came while the loader ran, and the bar they drew grew over them,
  // never shrinking.
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
  std::vector<float> distinct = drawn;
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_GE(distinct.size(), 3u);
}

}  // namespace
