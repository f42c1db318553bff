// The sound manager's channel calls from the main thread and the music
// thread at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "media/MutexGuard.h"
#include "support/SoundEngineDouble.h"

namespace {

TEST(SoundManagerThreads, ChannelCallsFromTwoThreadsKeepTheTables) {
  SoundEngineDouble engine;
  CSoundManager manager;
  manager.Init();
  manager.AddSoundSetting("door", "Sounds/door.wav");
  manager.AddSoundSetting("track", "Music/track.ogg");
  constexpr int kRounds = 300;
  std::atomic<int> wrong{0};
  // Each thread plays and stops its own channels; the main thread also fades
  // its channels out (the fade reads the current profile, which is the main
  // thread's). The music thread holds the lock around its play, as it does
  // while starting a track.
  const auto work = [&](const char* name, bool music) {
    for (int i = 0; i < kRounds; ++i) {
      int channel = 0;
      if (music) {
        CMutexGuard guard(*g_SoundLock);
        channel = manager.Play(name, false, 50, false);
      } else {
        channel = manager.Play(name, false, 50, false);
        manager.FadeOutChannel(channel);
      }
      if (channel <= 0 || !manager.HoldsChannel(channel)) ++wrong;
      if (manager.IsFadingOut(channel) == music) ++wrong;
      manager.StopChannel(channel);
      if (manager.HoldsChannel(channel)) ++wrong;
    }
  };
  std::thread music(work, "track", true);
  work("door", false);
  music.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(engine.plays.size(), 2u * kRounds);
  EXPECT_EQ(engine.stopped.size(), 2u * kRounds);
  EXPECT_TRUE(engine.playing.empty());
}

}  // namespace
