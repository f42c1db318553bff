/*
 * Checks how a world object starts, shares and releases the media that the states of its
 * description hold: movies, an AVI clip, a light and particle emitters. Movie instances, emitter
 * ids and the user count live in the description, so the checks mostly read desc after calling the
 * object. Each test sets the description, loads from it, then drives time with Update or drawing
 * with RenderStateMedia. The movie library, the particle manager and the game pointers are globals
 * that outlive a test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/player/Profile.h"
#include "games/BaseGame.h"
#include "media/AVIObject.h"
#include "media/LayeredMovieLibrary.h"
#include "media/Light.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "xml/HidingObjectDesc.h"

namespace {

class PlainObject : public CWorldObject {
 public:
  void Render() override {}
  bool HitTest(float, float) override { return false; }
};

// Counts what the object asks of its mode clip.
class RecordingAvi : public CAVIObject {
 public:
  // The playing flag stays set until Stop or the test clears it, because Update does nothing here.
  // A second start request therefore meets a clip that is still running.
  void Play() override {
    ++plays;
    playing = true;
  }
  void Update(float) override {}
  bool IsPlaying() const override { return playing; }
  void Stop() override { playing = false; }
  int plays = 0;
  bool playing = false;
};

class StateMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TTamselMovie movie;
    movie.life_time = 1.0f;
    movie.fast_stop = true;  // ends at its life time
    g_LayeredMovieLibrary.AddDescription("mov_click", movie);
    g_LayeredMovieLibrary.AddDescription("mov_mode", movie);
    desc.name = "chest";
    desc.states.resize(1);
    desc.states[0].click_anim = "mov_click";
    desc.states[0].mode_param = "mov_mode";
  }
  void TearDown() override { g_LayeredMovieLibrary.Clear(); }

  GuiTestKit kit;
  THidingObjectDesc desc;
};

TEST_F(StateMediaTest, ClickAnimationPlaysOnceUntilItEnds) {
  PlainObject object;
  object.description = &desc;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.PlayClickAnimation();
  CLayeredMovie* movie = desc.states[0].click_movie_instance;
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(object.click_alpha, 255.0f);
  object.Update(0.5f);
  const float time = movie->movie_time;
  EXPECT_GT(time, 0.0f);
  object.PlayClickAnimation();  // still playing: no restart
  EXPECT_EQ(movie->movie_time, time);

  // 0.5 s plus this 1 s makes 1.5 s, past the life time of 1 s, so the movie ends. The alpha drops
  // from 255 to -1 in the same update.
  object.Update(1.0f);
  EXPECT_TRUE(movie->ended);
  EXPECT_EQ(object.click_alpha, -1.0f);
  object.PlayClickAnimation();
  EXPECT_FALSE(movie->ended);
  EXPECT_EQ(movie->movie_time, 0.0f);
  // The restart rewinds the existing instance instead of making a second one.
  EXPECT_EQ(desc.states[0].click_movie_instance, movie);  // kept with the state
}

TEST_F(StateMediaTest, StateMovieRestartsOnlyWhenEnded) {
  PlainObject object;
  object.description = &desc;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.PlayStateMovie();
  CLayeredMovie* movie = desc.states[0].mode_movie_instance;
  ASSERT_NE(movie, nullptr);
  object.Update(0.5f);
  const float time = movie->movie_time;
  object.PlayStateMovie();
  EXPECT_EQ(movie->movie_time, time);
  object.Update(1.0f);
  ASSERT_TRUE(movie->ended);
  object.PlayStateMovie();
  EXPECT_FALSE(movie->ended);
}

TEST_F(StateMediaTest, StateAviStartsUnlessPlaying) {
  auto clip = std::make_shared<RecordingAvi>();
  desc.states[0].mode_avi = clip;
  PlainObject object;
  object.description = &desc;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.PlayStateAvi(true);
  object.PlayStateAvi(true);
  EXPECT_EQ(clip->plays, 1);
  EXPECT_TRUE(clip->loop);
  // Ends the clip by hand, so the next request counts as a new start and brings its own loop flag.
  clip->playing = false;
  object.PlayStateAvi(false);
  EXPECT_EQ(clip->plays, 2);
  EXPECT_FALSE(clip->loop);
}

// Two objects load one description, and media_users tells when the last has gone. Destroying the
// first must leave movie and emitter running for the second; destroying the second releases both.
TEST_F(StateMediaTest, SharedMediaGoWithTheLastObjectOfTheDescription) {
  auto first = std::make_unique<PlainObject>();
  auto second = std::make_unique<PlainObject>();
  for (PlainObject* object : {first.get(), second.get()}) {
    object->description = &desc;
    ASSERT_TRUE(object->LoadFromDescription(&desc));
  }
  first->PlayStateMovie();
  desc.states[0].light = std::make_shared<CLight>(nullptr, nullptr, nullptr, engVector());
  const CLight* light = desc.states[0].light.get();
  desc.states[0].particle_emitter = g_ParticleManager.Create("fx_test");
  g_ParticleManager.Start(desc.states[0].particle_emitter);
  // The id is copied because the state's field goes back to -1 with the last object, and the
  // emitter itself must still be looked up afterwards.
  const int emitter = desc.states[0].particle_emitter;

  first.reset();
  EXPECT_EQ(desc.states[0].light.get(), light);
  EXPECT_NE(desc.states[0].mode_movie_instance, nullptr);
  EXPECT_NE(g_LayeredMovieLibrary.FindInstance("mov_mode"), nullptr);
  EXPECT_TRUE(g_ParticleManager.IsAlive(emitter));

  second.reset();
  EXPECT_EQ(desc.states[0].mode_movie_instance, nullptr);
  EXPECT_EQ(g_LayeredMovieLibrary.FindInstance("mov_mode"), nullptr);
  EXPECT_EQ(desc.states[0].particle_emitter, -1);
  EXPECT_FALSE(g_ParticleManager.IsAlive(emitter));
  EXPECT_EQ(desc.media_users, 0);
  // The light lives and dies with its description.
  EXPECT_EQ(desc.states[0].light.get(), light);
}

TEST_F(StateMediaTest, OpeningAndClosingAWindowLeaksNoEmitter) {
  desc.states[0].particle = "fx_test";
  PlainObject object;
  object.description = &desc;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  // The first render creates the emitter, so round 0 has an id to record.
  object.RenderStateMedia(0.0f, 0.0f, nullptr);
  ASSERT_NE(desc.states[0].particle_emitter, -1);
  CBaseGame window;
  std::vector<int> made;
  // A render with the window open drops the emitter, and the next one without it makes a new one.
  // Eleven are created over the test: one before the loop and one per round.
  for (int round = 0; round < 10; ++round) {
    made.push_back(desc.states[0].particle_emitter);
    g_CurrentMiniGame = &window;  // the object is not in the window's field
    object.RenderStateMedia(0.0f, 0.0f, nullptr);
    EXPECT_EQ(desc.states[0].particle_emitter, -1);
    g_CurrentMiniGame = nullptr;
    object.RenderStateMedia(0.0f, 0.0f, nullptr);
    EXPECT_NE(desc.states[0].particle_emitter, -1);
  }
  // The list holds the ten ids recorded before each opening. The eleventh, made at the end of the
  // last round, is still in use and is not in it.
  for (int id : made) EXPECT_FALSE(g_ParticleManager.Layer().Exists(id)) << id;
}

TEST_F(StateMediaTest, FreePlayShowsOnlyPlainAndClickParticles) {
  struct Case {
    const char* mode;
    const char* cursor;
    bool shown;
  };
  const Case cases[] = {
      {"", "", true}, {"Click", "", true}, {"", "hand", false}, {"ToInventory", "", false}};
  g_FreePlayMode = true;
  for (const Case& c : cases) {
    // A fresh description per case starts without an emitter, so an id other than -1 can come only
    // from this case's render.
    THidingObjectDesc one;
    one.states.resize(1);
    one.states[0].particle = "fx_test";
    one.states[0].mode = c.mode;
    one.states[0].cursor = c.cursor;
    PlainObject object;
    object.description = &one;
    ASSERT_TRUE(object.LoadFromDescription(&one));
    object.RenderStateMedia(0.0f, 0.0f, nullptr);
    EXPECT_EQ(one.states[0].particle_emitter != -1, c.shown) << c.mode << "/" << c.cursor;
  }
  g_FreePlayMode = false;
}

TEST_F(StateMediaTest, AStateIndexBelowZeroDrawsNoMedia) {
  desc.states[0].particle = "fx_test";
  PlainObject object;
  object.description = &desc;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.current_state = -1;
  kit.ClearDrawLog();
  object.RenderStateMedia(0.0f, 0.0f, nullptr);
  EXPECT_EQ(desc.states[0].particle_emitter, -1);
  EXPECT_TRUE(kit.DrawLog().empty());
  // The same object and description now produce an emitter, which shows that the index of -1 alone
  // held it back before.
  object.current_state = 0;
  object.RenderStateMedia(0.0f, 0.0f, nullptr);
  EXPECT_NE(desc.states[0].particle_emitter, -1) << "state 0 has its particle";
}

TEST_F(StateMediaTest, WhileAModeMovieDrawsOtherMediaUpdateButAreNotDrawn) {
  desc.states[0].particle = "fx_test";
  PlainObject object;
  object.description = &desc;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  // The movie has to be running before the render: with it active, the render returns before it
  // creates the state's emitter.
  object.PlayStateMovie();
  object.RenderStateMedia(0.0f, 0.0f, nullptr);
  EXPECT_EQ(desc.states[0].particle_emitter, -1);  // drawing stopped at the movie
  // The render made no emitter, so the test supplies one. With the wait at zero, the next Update
  // can start it at once, and 0.1 s is well inside the movie's life time of 1 s.
  desc.states[0].particle_emitter = g_ParticleManager.Create("fx_test");
  object.particle_wait = 0.0f;
  object.Update(0.1f);  // the particle cycle still runs
  EXPECT_TRUE(g_ParticleManager.IsAlive(desc.states[0].particle_emitter));
}

}  // namespace
