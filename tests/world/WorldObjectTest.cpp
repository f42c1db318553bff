/*
 * Drives a world object through its states and checks what each step does to transitions, sounds,
 * particle cycles and its answers about action and interactivity. The object keeps the state index
 * and the handles of what is running, while the description holds the states and the media they
 * share. NextState plays the transition of the state being left, SetState changes the index
 * silently, and Update moves the timers on. Sounds and random numbers go through the kit's engine,
 * which records plays and takes scripted fractions, so timings can be checked exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/HintPosts.h"
#include "media/AVIObject.h"
#include "media/LayeredMovieLibrary.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "support/GuiTestKit.h"
#include "world/ObjectAction.h"
#include "world/WorldObject.h"
#include "xml/HidingObjectDesc.h"

namespace {

// A world object with nothing to draw.
class PlainObject : public CWorldObject {
 public:
  void Render() override {}
  bool HitTest(float, float) override { return false; }
};

// Counts what the object asks of its translate player.
class RecordingAvi : public CAVIObject {
 public:
  void Play() override {
    ++plays;
    playing = true;
  }
  // Counts updates apart from plays, so a test can see that starting a transition also advances
  // the player.
  void Update(float) override { ++updates; }
  bool IsPlaying() const override { return playing; }
  void Stop() override { playing = false; }
  int plays = 0;
  int updates = 0;
  bool playing = false;
};

// A game whose sub-game opens on objects of one name.
class SubGameHost : public CBaseGame {
 public:
  // Any object not named "door", and a null one, gets -1, which stands for no sub-game.
  int FindSubGameForObject(CWorldObject* object) override {
    return object && object->GetName() == "door" ? 3 : -1;
  }
};

class WorldObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ProfileManager.Clear();
    TProfile profile;
    profile.name = u"tester";
    profile.options.sound_volume = 70;
    g_ProfileManager.AddProfile(profile);
    g_SoundManager.AddSoundSetting("snd_leave", "Sounds/leave.wav");
    g_SoundManager.AddSoundSetting("snd_loop", "Sounds/loop.wav");
    TTamselMovie movie;
    // Far longer than the time any test here steps through, so the turn movie does not run out in
    // the middle of a check.
    movie.life_time = 100.0f;
    g_LayeredMovieLibrary.AddDescription("mov_turn", movie);
  }
  void TearDown() override {
    g_SoundManager.Shutdown();
    // A test may have pointed this at a game on its own stack, which is gone by the time TearDown
    // runs.
    g_CurrentGame = nullptr;
    g_LayeredMovieLibrary.Clear();
    g_ProfileManager.Clear();
  }

  // Three states; the first leaves with a transition particle, movie, AVI
  // and a one-shot sound.
  static THidingObjectDesc ThreeStates() {
    THidingObjectDesc desc;
    desc.name = "box";
    desc.type = "box_type";
    desc.states.resize(3);
    TStateHidingObjDesc& first = desc.states[0];
    first.trans_particle = "fx_test";
    first.trans_particle_time = 1.0f;
    first.translate_movie = "mov_turn";
    first.translate_avi = "Movies/turn.avi";
    first.sound_fx = "snd_leave";
    // The other two states are copies, so leaving any of the three plays the same transition. The
    // AVI player is not set here; tests that count its starts put their own in.
    desc.states[1] = first;
    desc.states[2] = first;
    return desc;
  }

  // Matches on the file name, so plays of other sounds do not disturb the count.
  int PlaysOf(const std::string& file) const {
    int count = 0;
    for (const auto& play : kit.Engine().effectPlays) count += play.file == file ? 1 : 0;
    return count;
  }

  GuiTestKit kit;
};

TEST_F(WorldObjectTest, StepsThroughStatesAndStaysOnTheLast) {
  THidingObjectDesc desc = ThreeStates();
  auto player = std::make_shared<RecordingAvi>();
  // One player serves the three states, so its count adds up the transitions of the whole walk.
  for (auto& state : desc.states) state.translate_avi_player = player;
  {
    // The inner scope destroys the object while the description lives on, so what the object
    // released can be checked below.
    PlainObject object;
    object.description = &desc;
    ASSERT_TRUE(object.LoadFromDescription(&desc));
    ASSERT_TRUE(object.InitStates());
    ASSERT_NE(desc.states[0].translate_movie_instance, nullptr);

    // Three steps leave states 0, 1 and 2 and play three transitions. The index ends at 3, one
    // past the last state, and GetCurrentState still answers with state 2.
    for (int i = 0; i < 3; ++i) object.NextState();
    EXPECT_EQ(object.current_state, 3);
    EXPECT_EQ(object.GetCurrentState(), &desc.states[2]);
    EXPECT_EQ(player->plays, 3);
    EXPECT_EQ(PlaysOf("Sounds/leave.wav"), 3);
    // The hint event carries the description's type, not its name "box".
    EXPECT_EQ(g_HintEvents.iterated_object, "box_type");

    object.NextState();  // past the end: only the index moves
    EXPECT_EQ(object.current_state, 4);
    EXPECT_EQ(object.previous_state, 3);
    EXPECT_EQ(object.GetCurrentState(), &desc.states[2]);
    EXPECT_EQ(player->plays, 3);
    EXPECT_EQ(PlaysOf("Sounds/leave.wav"), 3);
  }
  // The object was the description's one user: its media went with it.
  EXPECT_EQ(desc.media_users, 0);
  EXPECT_EQ(desc.states[0].trans_particle_emitter, -1);
  EXPECT_EQ(g_LayeredMovieLibrary.FindInstance("mov_turn"), nullptr);
}

TEST_F(WorldObjectTest, SetStateIsSilentWhereNextStatePlaysTheTransition) {
  THidingObjectDesc desc = ThreeStates();
  auto player = std::make_shared<RecordingAvi>();
  desc.states[0].translate_avi_player = player;
  PlainObject object;
  object.description = &desc;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  ASSERT_TRUE(object.InitStates());

  // Goes 0 to 1 and back to 0. Both states left have a transition sound, particle and movie, yet
  // nothing may start; only the indices change.
  object.SetState(1);
  object.SetState(0);
  EXPECT_EQ(object.previous_state, 1);
  EXPECT_EQ(object.transition_emitter, -1);
  EXPECT_EQ(object.transition_movie, nullptr);
  EXPECT_EQ(object.transition_avi, nullptr);
  EXPECT_EQ(player->plays, 0);
  EXPECT_TRUE(kit.Engine().effectPlays.empty());

  object.NextState();
  EXPECT_NE(object.transition_emitter, -1);
  EXPECT_TRUE(g_ParticleManager.IsAlive(object.transition_emitter));
  EXPECT_EQ(object.transition_movie, desc.states[0].translate_movie_instance);
  EXPECT_EQ(object.transition_avi, player.get());
  EXPECT_EQ(player->plays, 1);
  // The object's Update has not run yet, so this one update comes from NextState itself.
  EXPECT_EQ(player->updates, 1);
  EXPECT_EQ(PlaysOf("Sounds/leave.wav"), 1);

  // The transition particle stops once its time is out, and the object lets
  // go of it once it has died out.
  object.Update(1.5f);
  // The first step, 1.5 s, is past the transition's 1 s. Letting go of the emitter may take one
  // more update, which this short step provides.
  object.Update(0.1f);
  EXPECT_EQ(object.transition_emitter, -1);
  EXPECT_FALSE(g_ParticleManager.IsAlive(desc.states[0].trans_particle_emitter));
}

TEST_F(WorldObjectTest, LoopSoundPlaysWhileItsStateIsCurrent) {
  THidingObjectDesc desc;
  desc.states.resize(3);
  desc.states[1].sound_fx = "snd_loop";
  desc.states[1].loop_sound = true;
  PlainObject object;
  object.description = &desc;
  ASSERT_TRUE(object.LoadFromDescription(&desc));

  object.StartLoopSound();  // state 0 has none
  EXPECT_EQ(object.loop_sound_channel, -1);
  object.NextState();
  // State 0 has no sound to leave with, so the single play is the loop started on entering state
  // 1.
  ASSERT_EQ(kit.Engine().effectPlays.size(), 1u);
  EXPECT_EQ(kit.Engine().effectPlays[0].file, "Sounds/loop.wav");
  EXPECT_TRUE(kit.Engine().effectPlays[0].loop);
  const int channel = object.loop_sound_channel;
  EXPECT_EQ(channel, 101);
  object.StartLoopSound();  // already playing
  EXPECT_EQ(kit.Engine().effectPlays.size(), 1u);

  object.NextState();  // leaving a looped state plays no one-shot
  EXPECT_EQ(object.loop_sound_channel, -1);
  EXPECT_EQ(kit.Engine().stoppedChannels, std::vector<int>{channel});
  EXPECT_EQ(kit.Engine().effectPlays.size(), 1u);
}

TEST_F(WorldObjectTest, StateParticleCyclesUnderScriptedRandom) {
  THidingObjectDesc desc;
  desc.states.resize(1);
  desc.states[0].particle = "fx_test";
  desc.states[0].particle_wait_min_limit = 1.0f;
  desc.states[0].particle_wait_max_limit = 3.0f;
  desc.states[0].particle_fire_min_limit = 0.5f;
  desc.states[0].particle_fire_max_limit = 0.5f;
  PlainObject object;
  object.description = &desc;
  // Limits 1 and 3 with fraction 0.5 give 1 + 0.5 * (3 - 1) = 2 s. The fraction must be queued
  // before loading, because loading draws the first wait.
  kit.Engine().randomFractions = {0.5f};  // the first wait: 2 s
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  EXPECT_FLOAT_EQ(object.particle_wait, 2.0f);
  int& emitter = desc.states[0].particle_emitter;
  // Nothing is rendered in this test, so the emitter is created by hand for Update to start and
  // stop.
  emitter = g_ParticleManager.Create("fx_test");
  ASSERT_NE(emitter, -1);

  object.Update(1.0f);
  EXPECT_FALSE(g_ParticleManager.IsAlive(emitter));
  object.Update(1.0f);  // the wait has run out at the start of this one
  EXPECT_FALSE(g_ParticleManager.IsAlive(emitter));
  // The fire time draws first: its limits are equal, so it is 0.5 s with any fraction. The wait
  // then draws 1 + 0 * (3 - 1) = 1 s.
  kit.Engine().randomFractions = {0.0f, 0.0f};  // fire 0.5 s, then wait 1 s
  object.Update(0.25f);
  EXPECT_TRUE(g_ParticleManager.IsAlive(emitter));
  object.Update(0.5f);  // fire time out: the next wait, and a stop
  EXPECT_FLOAT_EQ(object.particle_wait, 1.0f);
  EXPECT_FALSE(g_ParticleManager.IsAlive(emitter));

  // Limits 0..0 emit without a pause.
  TStateHidingObjDesc& state = desc.states[0];
  state.particle_wait_min_limit = state.particle_wait_max_limit = 0.0f;
  state.particle_fire_min_limit = state.particle_fire_max_limit = 0.0f;
  // Clears the 1 s wait left from the cycle above, so the first frame of the loop can already
  // emit.
  object.particle_wait = 0.0f;
  for (int frame = 0; frame < 20; ++frame) {
    object.Update(0.1f);
    EXPECT_TRUE(g_ParticleManager.IsAlive(emitter)) << "frame " << frame;
  }
  // A disabled object stops, and stays stopped.
  object.enabled = false;
  // The second update guards against a cycle that would start the emitter again after the stop.
  object.Update(0.1f);
  object.Update(0.1f);
  EXPECT_FALSE(g_ParticleManager.IsAlive(emitter));
}

TEST_F(WorldObjectTest, ParticlesArrayEntriesRunTheirOwnCycle) {
  THidingObjectDesc desc;
  desc.states.resize(1);
  TObjectParticles extra;
  extra.particle = "fx_test";
  // Equal limits take the random fraction out of play: the wait is 2 s and the fire time 1 s.
  extra.particle_wait_min_limit = extra.particle_wait_max_limit = 2.0f;
  extra.particle_fire_min_limit = extra.particle_fire_max_limit = 1.0f;
  desc.states[0].particles_array = {extra};
  PlainObject object;
  object.description = &desc;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  // The description holds its own copy of the entry, so the timers must be read there and not in
  // the local one.
  TObjectParticles& entry = desc.states[0].particles_array[0];
  EXPECT_FLOAT_EQ(entry.wait, 2.0f);
  entry.emitter = g_ParticleManager.Create("fx_test");
  // This step overruns the 2 s wait by 0.5 s, but the emitter starts only in the next update.
  object.Update(2.5f);
  EXPECT_FALSE(g_ParticleManager.IsAlive(entry.emitter));
  object.Update(0.1f);
  EXPECT_TRUE(g_ParticleManager.IsAlive(entry.emitter));
  // The overrun is not charged to the fire time: only the 0.1 s of the starting step is, so 1.0 -
  // 0.1 = 0.9 s remain.
  EXPECT_FLOAT_EQ(entry.fire, 0.9f);
}

TEST_F(WorldObjectTest, ActionsAndInteractivity) {
  struct Case {
    const char* mode;
    int action;
    bool interactive;
  };
  // Having an action is not enough to be interactive: AutoPlayGame and WaitTime each report one,
  // yet the object does not count as interactive.
  const Case cases[] = {
      {"", -1, false},
      {"Click", int(EObjectAction::Click), true},
      {"AutoPlayGame", int(EObjectAction::AutoPlayGame), false},
      {"WaitTime", int(EObjectAction::WaitTime), false},
      {"PersDialogActive", int(EObjectAction::DialogActive), true},
  };
  for (const Case& c : cases) {
    THidingObjectDesc desc;
    desc.name = "box";
    desc.states.resize(1);
    desc.states[0].mode = c.mode;
    PlainObject object;
    object.description = &desc;
    ASSERT_TRUE(object.LoadFromDescription(&desc));
    EXPECT_EQ(object.GetStateAction(), c.action) << c.mode;
    EXPECT_EQ(object.IsInteractive(), c.interactive) << c.mode;
  }

  // A sub-game of the current game makes an object without action interactive.
  SubGameHost game;
  g_CurrentGame = &game;
  THidingObjectDesc door;
  door.name = "door";
  door.states.resize(1);
  // WaitTime was not interactive in the cases above, so a true answer here can come only from the
  // current game's sub-game.
  door.states[0].mode = "WaitTime";
  PlainObject object;
  object.description = &door;
  ASSERT_TRUE(object.LoadFromDescription(&door));
  EXPECT_TRUE(object.IsInteractive());
  // Renaming the description is enough, without another load, because the object reads its name
  // from there at each call. The host then answers -1.
  door.name = "wall";
  EXPECT_FALSE(object.IsInteractive());
}

TEST_F(WorldObjectTest, WithoutDescriptionOrStates) {
  PlainObject object;
  EXPECT_FALSE(object.LoadFromDescription(nullptr));
  EXPECT_EQ(object.GetCurrentState(), nullptr);
  EXPECT_EQ(object.GetStateAction(), -1);
  EXPECT_FALSE(object.IsAutoPlay());
  EXPECT_EQ(object.GetModeParam(), "");
  // A failed lookup must leave the caller's string as it was, so it starts with text that would
  // show an overwrite.
  std::string cursor = "kept";
  EXPECT_FALSE(object.GetStateCursor(cursor));
  EXPECT_EQ(cursor, "kept");
  EXPECT_FALSE(object.IsInteractive());
  object.primary_look = false;
  // With no states to leave, the step still moves the index from 0 to 1 and sets primary_look
  // again.
  object.NextState();
  EXPECT_EQ(object.current_state, 1);
  EXPECT_TRUE(object.primary_look);

  // A description without states counts like none at all: there is no current state to return.
  THidingObjectDesc empty;
  object.description = &empty;
  EXPECT_EQ(object.GetCurrentState(), nullptr);
  EXPECT_EQ(object.GetName(), "");
}

}  // namespace
