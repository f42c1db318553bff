// The self-playing sound reference: looping and one-shot plays through the
// sound manager, waits drawn from the engine's random source, stopping, and
// the answers a game waiting for a one-shot relies on.
#include <gtest/gtest.h>

#include "support/SoundEngineDouble.h"
#include "xml/SoundDesc.h"

namespace {

// The engine double is new for each test, while g_SoundManager is a global that outlives them, so
// SetUp registers "bell" again every time.
class SoundDesc : public testing::Test {
 protected:
  void SetUp() override { g_SoundManager.AddSoundSetting("bell", "Sounds/bell.ogg"); }

  static TSoundDesc Looping() {
    TSoundDesc sound;
    sound.name = "bell";
    sound.loop = true;
    return sound;
  }
  // Equal bounds make the drawn wait exact, which lets tests compare the result with EXPECT_EQ.
  static TSoundDesc OneShot(float min, float max, bool period) {
    TSoundDesc sound;
    sound.name = "bell";
    sound.period = period;
    sound.period_min = min;
    sound.period_max = max;
    return sound;
  }
  // Seconds of 0.5 s updates until the next play, -1 when none within 10 s.
  float SecondsToNextPlay(TSoundDesc& sound) {
    const size_t before = engine.plays.size();
    // Twenty steps of 0.5 s cover the 10 s. Multiples of 0.5 have no rounding error in a float, so
    // the returned time can be compared exactly.
    for (int step = 1; step <= 20; ++step) {
      sound.Update(0.5f);
      if (engine.plays.size() != before) return 0.5f * static_cast<float>(step);
    }
    return -1.0f;
  }

  SoundEngineDouble engine;
};

TEST_F(SoundDesc, LoopingSoundPlaysOnceAndIgnoresUpdates) {
  TSoundDesc sound = Looping();
  // A marker value: a looping sound must leave the countdown alone, so it still reads 3 after two
  // starts and a 10 s update.
  sound.countdown = 3.0f;
  sound.Start();
  ASSERT_EQ(engine.plays.size(), 1u);
  EXPECT_TRUE(engine.plays[0].loop);
  EXPECT_EQ(engine.plays[0].volume, 70);
  EXPECT_TRUE(engine.plays[0].onlyNew);
  EXPECT_GT(sound.loop_channel, 0);
  EXPECT_TRUE(sound.started);

  // The sound already holds a channel, so this second start must not play it again.
  sound.Start();
  sound.Update(10.0f);
  EXPECT_EQ(engine.plays.size(), 1u);
  EXPECT_EQ(sound.countdown, 3.0f);
}

TEST_F(SoundDesc, StopWhilePlayingAndWhileIdle) {
  TSoundDesc sound = Looping();
  sound.countdown = 3.0f;
  sound.Stop(false);  // idle
  EXPECT_EQ(sound.countdown, 3.0f);
  EXPECT_TRUE(engine.stopped.empty());

  sound.Start();
  // Copied first, because Stop resets loop_channel to -1.
  const int channel = sound.loop_channel;
  sound.Stop(false);
  EXPECT_EQ(engine.volumes[channel], 0);
  EXPECT_EQ(engine.stopped, std::vector<engChannel>{static_cast<engChannel>(channel)});
  EXPECT_EQ(sound.loop_channel, -1);
  EXPECT_EQ(sound.countdown, kSoundStoppedCountdown);

  sound.Start();
  sound.Stop(true);
  // Stop has already cleared loop_channel, so the channel of the second start is taken from the
  // double's counter, one below the next to be given out.
  EXPECT_TRUE(g_SoundManager.IsFadingOut(static_cast<int>(engine.nextChannel - 1)));
  EXPECT_EQ(sound.loop_channel, -1);
}

TEST_F(SoundDesc, FadeWithoutProfileStopsAtOnce) {
  TSoundDesc sound = Looping();
  sound.Start();
  const int channel = sound.loop_channel;
  // The profile goes after the start, because without one the sound would not have played at all.
  // The fade then falls back to an immediate stop.
  SoundEngineDouble::SetProfile(false);
  sound.Stop(true);
  EXPECT_FALSE(g_SoundManager.IsFadingOut(channel));
  EXPECT_EQ(engine.stopped, std::vector<engChannel>{static_cast<engChannel>(channel)});
}

TEST_F(SoundDesc, OnceAfterFixedWait) {
  TSoundDesc sound = OneShot(2.0f, 2.0f, false);
  sound.Start();
  // The fourth step reaches 4 x 0.5 = 2 s. Without period nothing more plays for 10 s, until
  // another Start arms the wait again.
  EXPECT_EQ(SecondsToNextPlay(sound), 2.0f);
  EXPECT_FALSE(engine.plays[0].loop);
  EXPECT_EQ(SecondsToNextPlay(sound), -1.0f);
  sound.Start();
  EXPECT_EQ(SecondsToNextPlay(sound), 2.0f);
}

TEST_F(SoundDesc, PeriodicAfterEveryWait) {
  TSoundDesc sound = OneShot(1.5f, 1.5f, true);
  sound.Start();
  // Start is not called between plays: with period set, each play arms the next wait itself, three
  // steps of 0.5 s.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SecondsToNextPlay(sound), 1.5f) << "play " << i;
}

TEST_F(SoundDesc, MinAboveMaxStillWaitsBetweenBounds) {
  TSoundDesc sound = OneShot(5.0f, 1.0f, false);
  // Repeated because the wait is random, and a single draw could land inside the bounds by luck.
  for (int i = 0; i < 20; ++i) {
    sound.Start();
    EXPECT_GE(sound.countdown, 1.0f);
    EXPECT_LE(sound.countdown, 5.0f);
  }
  // The same seed draws the same waits.
  engine.Random_Seed(777);
  sound.Start();
  const float first = sound.countdown;
  engine.Random_Seed(777);
  sound.Start();
  EXPECT_EQ(sound.countdown, first);
}

TEST_F(SoundDesc, FreshSoundPlaysOnFirstUpdateWithoutStart) {
  TSoundDesc sound = OneShot(4.0f, 4.0f, false);
  EXPECT_EQ(sound.one_shot_channel, -1);
  EXPECT_FALSE(sound.IsOneShotPlaying());
  // The 4 s bounds count only once Start draws a wait from them. Before that the first update
  // plays, however short it is.
  sound.Update(0.01f);
  EXPECT_EQ(engine.plays.size(), 1u);
}

// A game that cycles through sounds starts one, then updates it and asks
// every frame whether it still plays; it moves on at the first false.
TEST_F(SoundDesc, WaitingGameSeesPendingThenPlayingThenDone) {
  TSoundDesc sound = OneShot(1.0f, 1.0f, false);
  sound.Start();
  sound.Update(0.5f);
  EXPECT_TRUE(sound.IsOneShotPlaying());  // not played yet
  sound.Update(0.5f);
  ASSERT_EQ(engine.plays.size(), 1u);
  EXPECT_TRUE(sound.IsOneShotPlaying());
  // Empties the double's set of playing channels, as if the sound had run to its end.
  engine.playing.clear();
  EXPECT_FALSE(sound.IsOneShotPlaying());
}

TEST_F(SoundDesc, NoProfilePlaysNothingAndDoesNotHoldUpAWaitingGame) {
  SoundEngineDouble::SetProfile(false);
  TSoundDesc looping = Looping();
  looping.Start();
  EXPECT_EQ(looping.loop_channel, -1);

  TSoundDesc sound = OneShot(1.0f, 1.0f, false);
  sound.Start();
  // A pending wait counts as playing even without a profile. The update that uses it up clears
  // active, and that lets the waiting game move on.
  EXPECT_TRUE(sound.IsOneShotPlaying());
  sound.Update(1.0f);
  EXPECT_TRUE(engine.plays.empty());
  EXPECT_FALSE(sound.active);
  EXPECT_EQ(sound.countdown, 1.0f);
  EXPECT_FALSE(sound.IsOneShotPlaying());
}

TEST_F(SoundDesc, EngineWithoutChannelsCountsAsNotPlaying) {
  engine.noChannels = true;
  TSoundDesc sound = OneShot(0.0f, 0.0f, false);
  sound.Start();
  sound.Update(0.1f);
  ASSERT_EQ(engine.plays.size(), 2u);  // asked again without the fresh-channel flag
  EXPECT_FALSE(engine.plays[1].onlyNew);
  // Channel 0 means the engine was asked and had none free, while -1 means no channel is recorded.
  // Neither counts as playing, and stopping channel 0 sends nothing to the engine.
  EXPECT_EQ(sound.one_shot_channel, 0);
  EXPECT_FALSE(sound.IsOneShotPlaying());
  sound.StopOneShot(true);
  EXPECT_EQ(sound.one_shot_channel, -1);
  EXPECT_TRUE(engine.stopped.empty());

  TSoundDesc looping = Looping();
  looping.Start();
  EXPECT_EQ(looping.loop_channel, 0);
  engine.noChannels = false;
  looping.Start();  // no channel yet, so it tries again
  EXPECT_GT(looping.loop_channel, 0);
}

TEST_F(SoundDesc, UnknownNameAsksTheManagerNothing) {
  TSoundDesc sound = OneShot(0.0f, 0.0f, false);
  sound.name = "nothing";
  sound.Update(0.1f);
  EXPECT_EQ(sound.one_shot_channel, -1);
  EXPECT_FALSE(sound.IsOneShotPlaying());
  // With no channel recorded the answer is false straight away, without a query to the engine.
  EXPECT_EQ(engine.playingQueries, 0);
  EXPECT_TRUE(engine.plays.empty());
}

TEST_F(SoundDesc, StopOneShotFadesOrStops) {
  TSoundDesc sound = OneShot(0.0f, 0.0f, true);
  sound.countdown = 7.0f;
  sound.Update(7.0f);
  const int first = sound.one_shot_channel;
  sound.StopOneShot(false);
  EXPECT_EQ(engine.stopped, std::vector<engChannel>{static_cast<engChannel>(first)});
  EXPECT_EQ(sound.one_shot_channel, -1);

  sound.Update(0.1f);
  const int second = sound.one_shot_channel;
  // StopOneShot leaves the countdown as it is, unlike Stop, which sets it to
  // kSoundStoppedCountdown.
  const float countdown = sound.countdown;
  sound.StopOneShot(true);
  EXPECT_TRUE(g_SoundManager.IsFadingOut(second));
  EXPECT_EQ(sound.countdown, countdown);
}

}  // namespace
