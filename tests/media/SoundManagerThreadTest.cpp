// The sound manager from the main thread and the music thread at once: the
// track sequence, loads that take long, broken tracks, and the real mixer.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "SoundManagerFixture.h"
#include "engine/Engine_Impl.h"
#include "media/MutexGuard.h"
#include "platform/audio/Mixer.h"
#include "support/ScopedDataRoot.h"
#include "support/SoundFixtures.h"

namespace {

TEST(SoundManagerThreads, ChannelCallsFromTwoThreadsKeepTheTables) {
  SoundEngineDouble engine;
  CSoundManager manager;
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

class MusicThread : public SoundManagerTest {
 protected:
  void SetUp() override {
    SoundManagerTest::SetUp();
    Load(SettingsOf(
        {{"door", "Sounds/door.wav"}, {"song", "Music/song.wav"}, {"tune", "Music/tune.wav"}}));
    SetLocationMusicTracks({"song"});
  }
  // An update, then waits for the thread it started; the next update joins
  // it.
  void UpdateAndFinishTrackStart() {
    manager.Update(0.0f);
    ASSERT_TRUE(WaitForMusicThread());
    manager.Update(0.0f);
    EXPECT_FALSE(Running());
  }
  bool Running() const { return g_MusicThread.joinable(); }
};

TEST_F(MusicThread, UpdateStartsOneThreadAtATimeAndOnlyWithAProfile) {
  SoundEngineDouble::SetProfile(false);
  manager.Update(0.0f);
  EXPECT_FALSE(Running());

  SoundEngineDouble::SetProfile(true);
  engine.gatedLoad = "Music/song.wav";
  manager.StopMusic();
  manager.Update(0.0f);
  ASSERT_TRUE(Running());
  ASSERT_TRUE(engine.WaitForLoadAtGate());
  manager.Update(0.0f);  // the thread still loads: no second one
  manager.Update(0.0f);
  EXPECT_EQ(engine.LoadsOf("Music/song.wav"), 1);

  engine.OpenLoadGate();
  ASSERT_TRUE(WaitForMusicThread());
  manager.Update(0.0f);  // joins the finished thread; the track plays
  EXPECT_FALSE(Running());
  const int track = manager.GetMusicChannel();
  EXPECT_GT(track, 0);
  EXPECT_TRUE(manager.IsChannelPlaying(track));
  EXPECT_EQ(engine.plays.back().volume, 0);
  EXPECT_FALSE(engine.plays.back().loop);
  EXPECT_EQ(engine.LoadsOf("Music/song.wav"), 1);
}

TEST_F(MusicThread, OneTrackListReloadsItsTrackAfterItEnds) {
  UpdateAndFinishTrackStart();
  const int first = manager.GetMusicChannel();
  ASSERT_GT(first, 0);
  engine.Finish(first);
  UpdateAndFinishTrackStart();
  const int second = manager.GetMusicChannel();
  EXPECT_GT(second, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(engine.LoadsOf("Music/song.wav"), 2);
  EXPECT_EQ(g_NextMusicTrack, "song");
}

TEST_F(MusicThread, PausedTrackIsReplacedByTheNextUpdate) {
  UpdateAndFinishTrackStart();
  const int first = manager.GetMusicChannel();
  manager.PauseMusic();
  UpdateAndFinishTrackStart();
  EXPECT_NE(manager.GetMusicChannel(), first);
  EXPECT_GT(manager.GetMusicChannel(), 0);
}

TEST_F(MusicThread, BrokenTrackStartsNoSecondThreadUntilStopMusicOrAnotherPick) {
  engine.failingLoads = {"Music/song.wav"};
  UpdateAndFinishTrackStart();
  EXPECT_EQ(manager.GetMusicChannel(), 0);
  for (int frame = 0; frame < 5; ++frame) manager.Update(0.0f);
  EXPECT_FALSE(Running());
  EXPECT_EQ(engine.LoadsOf("Music/song.wav"), 1);

  manager.StopMusic();  // clears the mark: one more try
  UpdateAndFinishTrackStart();
  manager.Update(0.0f);
  EXPECT_EQ(engine.LoadsOf("Music/song.wav"), 2);

  // With another track in the list the next pick differs and plays.
  SetLocationMusicTracks({"song", "tune"});
  UpdateAndFinishTrackStart();
  EXPECT_GT(manager.GetMusicChannel(), 0);
  EXPECT_EQ(g_NextMusicTrack, "tune");
}

TEST_F(MusicThread, LoadRunsWithoutTheLockAndStopMusicDropsIt) {
  engine.gatedLoad = "Music/song.wav";
  manager.Update(0.0f);
  ASSERT_TRUE(engine.WaitForLoadAtGate());
  // Another sound plays at once while the track loads.
  auto play = std::async(std::launch::async, [&] { return manager.Play("door", false, 50, true); });
  const bool returned = play.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
  if (!returned) engine.OpenLoadGate();
  manager.StopMusic();
  engine.OpenLoadGate();
  EXPECT_TRUE(returned) << "a play waited for the track's load";
  EXPECT_GT(play.get(), 0);
  ASSERT_TRUE(WaitForMusicThread());
  // The load came too late: released, nothing plays as the track.
  EXPECT_EQ(manager.GetMusicChannel(), 0);
  EXPECT_EQ(engine.plays.size(), 1u);
  ASSERT_EQ(engine.released.size(), 1u);
  EXPECT_EQ(g_NextMusicTrack, "");
}

// The real engine's mixer on no device, pulled by hand.
TEST(MusicThreadMixer, TrackOfTheThreadIsMixedAndShutdownJoinsTheThread) {
  constexpr int kRate = 44100;
  TempDir root;
  root.Write("Music/song.wav", [] {
    const Bytes wav = MakeWav16(std::vector<int16_t>(kRate, 12000), 1, kRate);
    return std::string(wav.begin(), wav.end());
  }());
  root.Write(kSettingsPath, SettingsOf({{"song", "Music/song.wav"}}));
  ScopedDataRoot data(root.Path());
  ASSERT_TRUE(LoadVfsModule(ENGINE_VFS_MODULE_PATH, root.Path().c_str()));
  Engine_Impl* engine = GetEngineInterface(ENGINE_VERSION);
  engine->m_Sound.mixer = std::make_unique<audMixer>();
  ASSERT_TRUE(engine->m_Sound.mixer->Init(0, kRate));
  engine->m_Sound.silent = false;
  engine->Sound_ApplyVolumes();
  Engine_Impl* previous = g_Engine;
  g_Engine = engine;
  SoundEngineDouble::SetProfile(true, 80);
  SetLocationMusicTracks({"song"});

  CSoundManager manager;
  ASSERT_TRUE(manager.LoadSettings(kSettingsPath));
  manager.DefaultMusicActive = 0;
  manager.Update(0.0f);
  bool started = false;
  for (int i = 0; i < 2000 && !started; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    started = g_MusicThreadDone;
  }
  ASSERT_TRUE(started);
  manager.Update(0.0f);  // joins, and the cross-fade gives the track its volume
  ASSERT_GT(manager.GetMusicChannel(), 0);
  std::vector<float> out(2 * 512);
  engine->m_Sound.mixer->Mix(out.data(), 512);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.1f);

  // A new track's thread is still loading or playing when the manager shuts
  // down: Shutdown waits for it.
  manager.StopMusic();
  manager.Update(0.0f);
  manager.Shutdown();
  EXPECT_FALSE(g_MusicThread.joinable());
  EXPECT_TRUE(g_MusicThreadDone);

  SetLocationMusicTracks({});
  g_LastMusicTrack.clear();
  g_NextMusicTrack.clear();
  g_ProfileManager.Clear();
  g_Engine = previous;
  engine->Sound_Shutdown();
  engine->Interface_Release();
  UnloadVfsModule();
}

}  // namespace
