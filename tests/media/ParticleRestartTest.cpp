// A particle entry whose emitter died waits a drawn time, then restarts with
// its looping sound.
#include <gtest/gtest.h>

#include "support/SoundEngineDouble.h"
#include "xml/MagicParticleDescStruct.h"

namespace {

// Takes one entry through playing, pause and restart by passing AdvanceRestart the frame time and
// whether its emitter is alive. The first dead frame draws the pause from the limits and stops the
// looping sound without a fade. Once the pause has run out the call returns true and the sound is
// played a second time.
TEST(ParticleRestart, DeadEmitterWaitsThenRestartsWithItsSound) {
  SoundEngineDouble engine;
  g_SoundManager.AddSoundSetting("crackle", "Sounds/crackle.ogg");
  TMagicParticleDescStruct fire;
  fire.period_time_min_limit = 1.0f;
  fire.period_time_max_limit = 2.0f;
  fire.sound.name = "crackle";
  fire.sound.loop = true;
  fire.sound.Start();
  const int channel = fire.sound.loop_channel;

  EXPECT_FALSE(fire.AdvanceRestart(0.1f, true));
  EXPECT_FALSE(fire.waiting);
  EXPECT_FALSE(fire.AdvanceRestart(0.1f, false));
  EXPECT_TRUE(fire.waiting);
  EXPECT_GE(fire.wait_time, 1.0f);
  EXPECT_LE(fire.wait_time, 2.0f);
  EXPECT_EQ(engine.stopped, std::vector<engChannel>{static_cast<engChannel>(channel)});
  EXPECT_FALSE(g_SoundManager.IsFadingOut(channel));

  int frames = 0;
  while (!fire.AdvanceRestart(0.1f, false)) ASSERT_LT(++frames, 25);
  // A pause of 1 s takes about ten steps of 0.1 s, of which the last returns true.
  EXPECT_GE(frames, 9);
  EXPECT_FALSE(fire.waiting);
  EXPECT_GT(fire.sound.loop_channel, 0);
  EXPECT_EQ(engine.plays.size(), 2u);
}

}  // namespace
