// The scene base on fixture scene files: animation waits, the particle
// restart cycle with its sound, movies, roots that do not match, the bands
// and the release that gives everything back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "media/AnimationLibrary.h"
#include "media/LayeredMovieLibrary.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"
#include "xml/TamselMovie.h"

namespace {

// An object record; before goes ahead of "position" (as "loop"), after
// follows "type" (as "anim_begin" or "under_gui"), in the record's order.
std::string Object(const char* name, int type, const char* after, const char* before = "") {
  return std::string("<object><name>") + name + "</name>" + before +
         "<position><x>10</x><y>20</y></position><rotation>0</rotation><hide>0</hide><type>" +
         std::to_string(type) + "</type>" + after + "</object>";
}

// The scene is released and the movie library emptied after each test, so descriptions that a test
// adds to the global library don't carry over to the next one.
class BaseScene : public testing::Test {
 protected:
  // 1/60 s is the default step; a test can set another frameDelta later, and Update picks it up on
  // its next call.
  void SetUp() override { kit.Engine().frameDelta = 1.0f / 60; }
  void TearDown() override {
    // Runs even after a test that has already released the scene, so Release has to accept a
    // second call and a scene that loaded nothing.
    scene.Release();
    g_LayeredMovieLibrary.Clear();
  }
  // Updates with the engine's frame time as dt.
  void Update(int times = 1) {
    for (int i = 0; i < times; ++i) scene.Update(kit.Engine().frameDelta);
  }

  // Declared before the scene so that it is built first and destroyed last; the scene never
  // outlives the engine it runs on.
  GuiTestKit kit;
  CBaseScene scene;
};

TEST_F(BaseScene, AnimationsWaitTheirBeginAndIdleTimes) {
  // Four records but two entries: the third has a name without an animation and the fourth has
  // type 2. The order of the file is kept, so entries[0] begins at 3.0 and entries[1] at 0.5.
  kit.AddFile("Scenes/anim.xml", "<Animations><Objects size=\"4\">" +
                                     Object("anim_test", 1,
                                            "<anim_idle>1.5</anim_idle><anim_begin>3.0</anim_begin>"
                                            "<under_gui>1</under_gui>") +
                                     Object("anim_test", 1, "<anim_begin>0.5</anim_begin>") +
                                     Object("unknown", 1, "") + Object("anim_test", 2, "") +
                                     "</Objects></Animations>");
  ASSERT_TRUE(scene.LoadAnimations("Scenes/anim.xml"));
  // A reference, not a copy, so the checks below see the states change as the scene updates.
  const std::vector<TSceneAnimationEntry>& entries = scene.GetAnimations();
  ASSERT_EQ(entries.size(), 2u);  // unknown names and other types make none

  // One update leaves about 0.48 of the 0.5, already below the 1.0 at which the wait ends.
  Update();
  EXPECT_EQ(entries[1].state, 1);  // 0.5 ends on the first update
  EXPECT_EQ(entries[0].state, 0);
  // 3.0 ends once less than 1.0 remains: about 2 s at 1/60.
  Update(118);
  // 119 updates so far make about 1.98 s, which leaves 1.02 of the 3.0; three more leave about
  // 0.97, and the animation starts.
  EXPECT_EQ(entries[0].state, 0);
  Update(3);
  EXPECT_EQ(entries[0].state, 1);

  // After a finished run it waits its idle time.
  bool waited = false;
  // The limit of 60 updates, one second, keeps the loop from running forever if the run never
  // finishes.
  for (int i = 0; i < 60 && !waited; ++i) {
    Update();
    if (entries[0].state == 0) {
      // Compared exactly: in the update that ends the run the wait is set to the full idle time
      // and nothing is taken off it yet.
      EXPECT_EQ(entries[0].wait, 1.5f);
      waited = true;
    }
  }
  EXPECT_TRUE(waited);

  // The one under the interface in the middle band, the other in front.
  kit.ClearDrawLog();
  scene.RenderMiddle();
  EXPECT_EQ(kit.DrawLog().size(), 1u);
  kit.ClearDrawLog();
  scene.RenderFront();
  EXPECT_EQ(kit.DrawLog().size(), 1u);
  kit.ClearDrawLog();
  scene.RenderBack();
  EXPECT_TRUE(kit.DrawLog().empty());
}

TEST_F(BaseScene, EffectRestartsWithinItsLimitsWithTheSoundStoppedMeanwhile) {
  kit.AddFile("Scenes/fx.xml",
              "<ParticlesScene><lower_layer size=\"1\"><instance><name>fx_test</name>"
              "<loop>0</loop><period_time_min_limit>2</period_time_min_limit>"
              "<period_time_max_limit>5</period_time_max_limit><sound><name>crackle</name>"
              "<loop>1</loop></sound></instance></lower_layer></ParticlesScene>");
  ASSERT_TRUE(scene.LoadParticles("Scenes/fx.xml"));
  // The reference follows the live record, while the emitter id is copied: the checks after each
  // restart use the same id, so a restart has to keep it.
  const TMagicParticleDescStruct& effect = scene.GetParticles().lower_layer.at(0);
  const int emitter = effect.emitter_id;
  ASSERT_TRUE(g_ParticleManager.IsAlive(emitter));
  EXPECT_EQ(kit.soundPlays, std::vector<std::string>{"crackle"});

  // Steps of 0.1 s turn the limits of 2 and 5 seconds into 20 and 50 updates.
  kit.Engine().frameDelta = 0.1f;
  struct Case {
    float fraction;
    int updates;  // after the death, until the restart
  };
  // The fraction picks the delay between the limits: 0.5 gives 2 + 0.5 * (5 - 2) = 3.5 s, which is
  // 35 updates.
  for (const Case& c : {Case{0.0f, 20}, Case{0.5f, 35}, Case{1.0f, 50}}) {
    SCOPED_TRACE(c.fraction);
    kit.soundPlays.clear();
    kit.soundEnds.clear();
    g_ParticleManager.Stop(emitter, true);
    // Set before the update, because the update that notices the dead emitter is also the one that
    // draws the delay.
    kit.Engine().randomFractions = {c.fraction};
    Update();
    EXPECT_TRUE(effect.waiting);
    EXPECT_EQ(kit.Engine().randomCalls.back(), (std::pair<float, float>{2.0f, 5.0f}));
    EXPECT_EQ(kit.soundEnds.size(), 1u);  // the looping sound stopped
    int updates = 0;
    // The cap of 100 updates, 10 s, is twice the longest delay, so an effect that never restarts
    // fails the check below instead of hanging the test.
    while (effect.waiting && updates < 100) {
      Update();
      ++updates;
    }
    // One update of tolerance, since 0.1 has no exact float value and the summed steps can pass
    // the delay a frame early or late.
    EXPECT_NEAR(updates, c.updates, 1);
    EXPECT_TRUE(g_ParticleManager.IsAlive(emitter));
    // The list was cleared at the start of the case, so this single play belongs to the restart.
    EXPECT_EQ(kit.soundPlays, std::vector<std::string>{"crackle"});
  }

  // Silenced: the sound stops at once and no restart plays it again.
  kit.soundPlays.clear();
  kit.soundEnds.clear();
  scene.SilenceParticles();
  EXPECT_EQ(kit.soundEnds.size(), 1u);
  EXPECT_TRUE(effect.sound.name.empty());
  g_ParticleManager.Stop(emitter, true);
  // 60 updates are 6 s, longer than the largest delay of 5 s, so the restart falls within them.
  Update(60);
  EXPECT_EQ(std::count(kit.soundPlays.begin(), kit.soundPlays.end(), "crackle"), 0);
}

TEST_F(BaseScene, OtherRootsLeaveTheListsEmptyWithoutAnError) {
  // The three roots differ from the accepted ones only in the case of their first letter, and
  // their contents would otherwise load.
  kit.AddFile("Scenes/a.xml", "<animations><Objects size=\"1\">" + Object("anim_test", 1, "") +
                                  "</Objects></animations>");
  kit.AddFile("Scenes/p.xml",
              "<particlesScene><lower_layer size=\"1\"><instance><name>fx_test</name></instance>"
              "</lower_layer></particlesScene>");
  kit.AddFile("Scenes/m.xml",
              "<moviesScene><upper_layer size=\"1\"><instance><name>decor</name></instance>"
              "</upper_layer></moviesScene>");
  // With the description present, a missing "decor" instance below can only mean that the movie
  // list was not read.
  g_LayeredMovieLibrary.AddDescription("decor", TTamselMovie());
  // Cleared after the setup, so the final check covers just the four loads: each returns false and
  // logs nothing.
  kit.Engine().log.clear();
  EXPECT_FALSE(scene.LoadAnimations("Scenes/a.xml"));
  EXPECT_FALSE(scene.LoadParticles("Scenes/p.xml"));
  EXPECT_FALSE(scene.LoadMovies("Scenes/m.xml"));
  EXPECT_FALSE(scene.LoadMovies(""));
  EXPECT_TRUE(scene.GetAnimations().empty());
  EXPECT_TRUE(scene.GetParticles().lower_layer.empty());
  EXPECT_TRUE(scene.GetMovies().upper_layer.empty());
  EXPECT_EQ(g_LayeredMovieLibrary.FindInstance("decor"), nullptr);
  EXPECT_TRUE(kit.Engine().log.empty());
}

TEST_F(BaseScene, ReleaseGivesEverythingBack) {
  g_LayeredMovieLibrary.AddDescription("decor", TTamselMovie());
  g_LayeredMovieLibrary.AddDescription("loopy", TTamselMovie());
  // The record of type 3 goes to the placed movies, not to the animations, and its loop value of 1
  // becomes the repeat flag checked below.
  kit.AddFile("Scenes/anim.xml", "<Animations><Objects size=\"2\">" + Object("anim_test", 1, "") +
                                     Object("loopy", 3, "", "<loop>1</loop>") +
                                     "</Objects></Animations>");
  kit.AddFile("Scenes/fx.xml",
              "<ParticlesScene><middle_layer size=\"1\"><instance><name>fx_test</name></instance>"
              "</middle_layer></ParticlesScene>");
  kit.AddFile("Scenes/movies.xml",
              "<MoviesScene><upper_layer size=\"2\"><instance><name>decor</name></instance>"
              "<instance><name>undeclared</name></instance></upper_layer></MoviesScene>");
  ASSERT_TRUE(scene.Init(GuiTestKit::kResources));
  ASSERT_TRUE(scene.LoadAnimations("Scenes/anim.xml"));
  ASSERT_TRUE(scene.LoadParticles("Scenes/fx.xml"));
  ASSERT_TRUE(scene.LoadMovies("Scenes/movies.xml"));
  EXPECT_NE(scene.GetResources(), nullptr);

  // The ids are copied out now because Release empties the lists, and the libraries are asked
  // about them afterwards.
  const int animation = scene.GetAnimations().at(0).id;
  const int emitter = scene.GetParticles().middle_layer.at(0).emitter_id;
  ASSERT_EQ(scene.GetPlacedMovies().size(), 1u);
  CLayeredMovie* loopy = scene.GetPlacedMovies()[0].movie;
  EXPECT_EQ(loopy, g_LayeredMovieLibrary.FindInstance("loopy"));
  EXPECT_EQ(loopy->flags & CLayeredMovie::kRepeat, CLayeredMovie::kRepeat);
  EXPECT_EQ(scene.GetPlacedMovies()[0].position, engVector(10, 20));
  ASSERT_EQ(scene.GetMovies().upper_layer.size(), 2u);
  EXPECT_EQ(scene.GetMovies().upper_layer[0].movie_instance,
            g_LayeredMovieLibrary.FindInstance("decor"));
  // A movie without a description keeps its place in the list with a null instance, so code that
  // walks the layer has to expect null.
  EXPECT_EQ(scene.GetMovies().upper_layer[1].movie_instance, nullptr);
  // Updating and drawing run with the null instance still in the upper layer.
  Update(3);
  scene.RenderBack();
  scene.RenderMiddle();
  scene.RenderFront();

  scene.Release();
  EXPECT_EQ(scene.GetResources(), nullptr);
  EXPECT_TRUE(scene.GetAnimations().empty());
  // An empty list alone would not show that the resources were freed, so the global libraries are
  // asked as well.
  EXPECT_EQ(g_AnimationLibrary.GetPlayState(animation), nullptr);
  EXPECT_FALSE(g_ParticleManager.IsAlive(emitter));
  EXPECT_EQ(g_LayeredMovieLibrary.FindInstance("loopy"), nullptr);
  EXPECT_EQ(g_LayeredMovieLibrary.FindInstance("decor"), nullptr);
  EXPECT_TRUE(scene.GetParticles().middle_layer.empty());
  EXPECT_TRUE(scene.GetMovies().upper_layer.empty());
}

}  // namespace
