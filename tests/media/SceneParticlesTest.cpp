// The particle lists of scenes and controls: emitters made from the records'
// names, restarted after their pause, and released with their sounds.
#include <gtest/gtest.h>

#include <vector>

#include "media/ParticleManager.h"
#include "media/SceneParticles.h"
#include "support/GuiTestKit.h"

namespace {

TEST(SceneParticlesTest, StartRestartAndRelease) {
  GuiTestKit kit;
  std::vector<TMagicParticleDescStruct> list(2);
  list[0].name = "fx_test";
  list[0].sound.name = "crackle";
  list[0].sound.loop = true;
  list[1].name = "unknown";
  list[1].loop = false;
  list[1].period_time_min_limit = list[1].period_time_max_limit = 0.05f;

  StartSceneParticles(list);
  const int emitter = list[0].emitter_id;
  EXPECT_TRUE(g_ParticleManager.IsAlive(emitter));
  EXPECT_EQ(list[1].emitter_id, -1);
  EXPECT_EQ(kit.soundPlays, std::vector<std::string>{"crackle"});

  // A dead emitter waits its pause, then starts again.
  g_ParticleManager.Stop(emitter, true);
  UpdateSceneParticles(list, 0.01f);
  EXPECT_TRUE(list[0].waiting);
  EXPECT_EQ(kit.soundEnds, std::vector<int>{1});  // its looping sound stopped
  list[0].wait_time = 0.005f;
  UpdateSceneParticles(list, 0.01f);
  EXPECT_FALSE(list[0].waiting);
  EXPECT_TRUE(g_ParticleManager.IsAlive(emitter));
  EXPECT_EQ(kit.soundPlays.back(), "crackle");

  // Released: the emitter is gone and the looping sound does not outlive it.
  kit.soundEnds.clear();
  RenderSceneParticles(list);
  ReleaseSceneParticles(list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(g_ParticleManager.IsAlive(emitter));
  EXPECT_EQ(kit.soundEnds, std::vector<int>{2});
}

}  // namespace
