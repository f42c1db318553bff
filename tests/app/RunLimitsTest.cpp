// The frame observer of the run limits: told every frame shown, but for the
// frames of a scene load unless it asked for them.
#include <gtest/gtest.h>

#include <vector>

#include "app/RunLimits.h"
#include "engine/SceneState.h"

namespace {

TEST(RunLimits, TheFrameObserverWaitsOutASceneLoadUnlessItAskedForIt) {
  const uint8_t ready = g_SceneReady;
  struct Row {
    bool whileLoading;
    std::vector<int> told;
  };
  for (const Row& row : {Row{false, {1, 4}}, Row{true, {1, 2, 3, 4}}}) {
    std::vector<int> told;
    SetRunLimits(0, "");
    SetFrameObserver([&told](int shown) { told.push_back(shown); }, row.whileLoading);
    for (const uint8_t loaded : {1, 0, 0, 1}) {
      g_SceneReady = loaded;
      NoteFrameShown();
    }
    EXPECT_EQ(told, row.told) << row.whileLoading;
  }
  SetFrameObserver(nullptr);
  g_SceneReady = ready;
}

}  // namespace
