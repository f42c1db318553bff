// The sound manager over a recording engine: the settings file, plays and
// channels, the release of finished short sounds, fades and the music
// cross-fade.
#include <gtest/gtest.h>

#include <algorithm>

#include "SoundManagerFixture.h"

namespace {

using SoundSettings = SoundManagerTest;

TEST_F(SoundSettings, ItemsNeedNameAndValueTextsAndLaterOnesReplace) {
  Load(
      "<Settings>"
      "<Item><Name>door</Name><Value>Sounds/door.wav</Value></Item>"
      "<Item><Name>noValue</Name></Item>"
      "<Item><Value>Sounds/nameless.wav</Value></Item>"
      "<Item><Name></Name><Value>Sounds/empty.wav</Value></Item>"
      "<Item><Name>emptyValue</Name><Value></Value></Item>"
      "<Item><Name>DefaultBackMusic</Name><Value>Music/menu.wav</Value></Item>"
      "<Item><Name>door</Name><Value>Sounds/door2.wav</Value></Item>"
      "<Item><Name>DefaultBackMusic2</Name><Value>Music/other.wav</Value></Item>"
      "</Settings>");
  // The default music starts at once: looped, silent and paused.
  ASSERT_EQ(engine.loads, std::vector<std::string>{"Music/menu.wav"});
  ASSERT_EQ(engine.plays.size(), 1u);
  EXPECT_TRUE(engine.plays[0].loop);
  EXPECT_EQ(engine.plays[0].volume, 0);
  EXPECT_FALSE(engine.plays[0].onlyNew);
  const int music = manager.GetDefaultMusicChannel();
  EXPECT_GT(music, 0);
  EXPECT_TRUE(engine.paused.count(static_cast<engChannel>(music)));

  EXPECT_GT(manager.Play("door", false, 50, true), 0);
  // The later "door" item replaced the earlier one, and its file is loaded by this first play, not
  // by reading the settings.
  EXPECT_EQ(engine.loads.back(), "Sounds/door2.wav");
  // The name must match DefaultBackMusic in full. A longer name that begins with it gets no music
  // channel and plays like any other.
  EXPECT_GT(manager.Play("DefaultBackMusic2", false, 50, true), 0);  // an ordinary sound
  for (const char* skipped : {"noValue", "emptyValue", ""})
    EXPECT_EQ(manager.Play(skipped, false, 50, true), -1) << skipped;
  // The three loads are menu.wav, door2.wav and other.wav, so the skipped names never reached the
  // engine.
  EXPECT_EQ(engine.loads.size(), 3u);
}

TEST_F(SoundSettings, RefusedFileLeavesNoSounds) {
  // In order: no file at all, a wrong root element, and XML that breaks off before its closing
  // tags.
  const char* const refused[] = {nullptr, "<Other><Item><Name>door</Name></Item></Other>",
                                 "<Settings><Item>"};
  for (const char* text : refused) {
    SCOPED_TRACE(text ? text : "missing file");
    // Valid settings are loaded again on every pass, so that each refusal has old sounds and a
    // playing default music to drop.
    Load(SettingsOf({{"door", "Sounds/door.wav"}, {"DefaultBackMusic", "Music/menu.wav"}}));
    // Loading starts the default music, so the last play is the music's. Its effect is kept here
    // to be found among the released ones later.
    const engEffect music = engine.plays.back().effect;
    if (text)
      root.Write(kSettingsPath, text);
    else
      std::filesystem::remove(root.Path() / kSettingsPath);
    EXPECT_FALSE(manager.LoadSettings(kSettingsPath));
    EXPECT_EQ(engine.released.back(), music);  // the old default music went
    EXPECT_EQ(manager.Play("door", false, 50, true), -1);
    // The default music's name is forgotten as well, not just its channel.
    EXPECT_EQ(manager.Play("DefaultBackMusic", true, 50, true), -1);
    EXPECT_FALSE(manager.HasSounds());
  }
  EXPECT_FALSE(manager.LoadSettings(nullptr));
}

// The settings hold no DefaultBackMusic, so loading plays nothing and a test's own first play has
// index 0 in engine.plays.
class SoundPlay : public SoundManagerTest {
 protected:
  // The base must run first, because it loads the file system module that the settings are read
  // through.
  void SetUp() override {
    SoundManagerTest::SetUp();
    Load(SettingsOf(
        {{"door", "Sounds/door.wav"}, {"bell", "Sounds/bell.wav"}, {"hum", "Sounds/hum.wav"}}));
  }
  int LoadsOf(const char* file) { return engine.LoadsOf(file); }
  // Takes an index into engine.plays, not a channel. The index must belong to a play already made.
  // Plays that share a loaded sound share the answer.
  bool Released(int play) const {
    const engEffect effect = engine.plays[static_cast<size_t>(play)].effect;
    return std::count(engine.released.begin(), engine.released.end(), effect) != 0;
  }
};

TEST_F(SoundPlay, UnknownNamePlaysNothing) {
  EXPECT_EQ(manager.Play("window", false, 50, true), -1);
  EXPECT_EQ(manager.Play(nullptr, false, 50, true), -1);
  EXPECT_TRUE(engine.loads.empty());
  EXPECT_TRUE(engine.plays.empty());
}

TEST_F(SoundPlay, LoadsOnFirstPlayOnlyAndRecordsChannels) {
  const int first = manager.Play("door", false, 40, true);
  const int second = manager.Play("door", true, 60, true);
  // Two plays, one load: the second uses the effect that the first one loaded, on a channel of its
  // own.
  EXPECT_EQ(engine.loads, std::vector<std::string>{"Sounds/door.wav"});
  ASSERT_EQ(engine.plays.size(), 2u);
  EXPECT_EQ(engine.plays[1].volume, 60);
  EXPECT_TRUE(engine.plays[1].loop);
  EXPECT_TRUE(manager.HoldsChannel(first));
  EXPECT_TRUE(manager.HoldsChannel(second));
  manager.StopChannel(first);
  EXPECT_FALSE(manager.HoldsChannel(first));
  EXPECT_EQ(engine.stopped, std::vector<engChannel>{static_cast<engChannel>(first)});
}

TEST_F(SoundPlay, NoChannelIsAskedOnceMoreWithoutTheFreshFlag) {
  engine.noChannels = true;
  // A known sound without a free channel gives 0, while an unknown name gives -1. Channel 0 is not
  // recorded as held.
  EXPECT_EQ(manager.Play("door", false, 40, true), 0);
  ASSERT_EQ(engine.plays.size(), 2u);
  EXPECT_TRUE(engine.plays[0].onlyNew);
  EXPECT_FALSE(engine.plays[1].onlyNew);
  EXPECT_FALSE(manager.HoldsChannel(0));
}

TEST_F(SoundPlay, SoundIsReleasedTheFrameAfterAllItsShortChannelsEnded) {
  const int first = manager.Play("door", false, 50, true);
  const int second = manager.Play("door", false, 50, true);
  engine.Finish(first);
  manager.Update(0.1f);
  // The ended channel is dropped at once, but the effect has to stay loaded while the second
  // channel still plays it.
  EXPECT_FALSE(Released(0));
  EXPECT_FALSE(manager.HoldsChannel(first));
  EXPECT_TRUE(manager.HoldsChannel(second));
  engine.Finish(second);
  manager.Update(0.1f);
  EXPECT_TRUE(Released(0));
  EXPECT_FALSE(manager.HoldsChannel(second));
  EXPECT_GT(manager.Play("door", false, 50, true), 0);
  // The release threw the loaded effect away, so playing the name again costs a second load.
  EXPECT_EQ(LoadsOf("Sounds/door.wav"), 2);
}

TEST_F(SoundPlay, AtMostOneSoundIsReleasedAFrameInNameOrder) {
  // "door" is played first on purpose: play 0 is "door" and play 1 is "bell", so release in play
  // order would fail the checks below.
  const int door = manager.Play("door", false, 50, true);
  const int bell = manager.Play("bell", false, 50, true);
  engine.Finish(door);
  engine.Finish(bell);
  manager.Update(0.1f);
  EXPECT_TRUE(Released(1));  // "bell" comes first
  EXPECT_FALSE(Released(0));
  manager.Update(0.1f);
  EXPECT_TRUE(Released(0));
}

TEST_F(SoundPlay, PausedShortSoundIsDroppedButALoopedChannelKeepsItsSound) {
  const int paused = manager.Play("door", false, 50, true);
  manager.PauseChannel(paused);
  // A paused channel does not count as playing, so the update stops and drops it as if the sound
  // had ended.
  manager.Update(0.1f);
  EXPECT_FALSE(manager.HoldsChannel(paused));
  EXPECT_EQ(engine.stopped.back(), static_cast<engChannel>(paused));
  EXPECT_TRUE(Released(0));

  // A click of the ambience's name ends; the ambience plays on.
  const int ambience = manager.Play("hum", true, 50, true);
  // Both plays use the one loaded effect, so Released(1) speaks for the click as well as for the
  // ambience.
  const int click = manager.Play("hum", false, 50, true);
  engine.Finish(click);
  manager.Update(0.1f);
  EXPECT_FALSE(Released(1));
  EXPECT_TRUE(manager.IsChannelPlaying(ambience));
  EXPECT_FALSE(manager.HoldsChannel(click));
  // Once the ambience is stopped, the next click's end releases the sound.
  manager.StopChannel(ambience);
  engine.Finish(manager.Play("hum", false, 50, true));
  manager.Update(0.1f);
  EXPECT_TRUE(Released(1));
  EXPECT_EQ(LoadsOf("Sounds/hum.wav"), 1);
}

TEST_F(SoundPlay, FadeNeedsAProfileTakesAboutItsVolumeOverFiftyAndHoldsUnderADialog) {
  Profile().options.sound_volume = 80;
  const int channel = manager.Play("hum", true, 80, true);
  manager.FadeOutChannel(channel);
  OpenDialog("menu_dialog");
  // One second passes under the dialog. The missing volume entry shows that the fade made no step,
  // not merely a small one.
  for (int frame = 0; frame < 60; ++frame) manager.Update(1.0f / 60.0f);
  EXPECT_EQ(engine.volumes.count(static_cast<engChannel>(channel)), 0u);
  CloseDialogs();

  const auto volume = [&] { return engine.volumes[static_cast<engChannel>(channel)]; };
  // A volume of 80 fades in 80 / 50 = 1.6 s. After 90 frames, 1.5 s, something is left; 7 more
  // make 97 frames, about 1.62 s, and the channel is gone.
  for (int frame = 0; frame < 90; ++frame) manager.Update(1.0f / 60.0f);  // 1.5 s
  EXPECT_GT(volume(), 0);
  EXPECT_TRUE(manager.IsFadingOut(channel));
  for (int frame = 0; frame < 7; ++frame) manager.Update(1.0f / 60.0f);  // 1.62 s
  EXPECT_EQ(volume(), 0);
  EXPECT_FALSE(manager.IsFadingOut(channel));
  EXPECT_FALSE(manager.HoldsChannel(channel));
  EXPECT_FALSE(manager.IsChannelPlaying(channel));

  SoundEngineDouble::SetProfile(false);
  manager.FadeOutChannel(channel);
  EXPECT_FALSE(manager.IsFadingOut(channel));
}

TEST_F(SoundPlay, EffectsVolumeAndSecondMusicLeaveTheMusicChannels) {
  const int music = manager.Play("hum", true, 0, false);
  const int track = manager.Play("bell", false, 0, false);
  const int click = manager.Play("door", false, 0, false);
  // The music roles belong to channels, not to names, so ordinary sounds can stand for the music
  // here.
  manager.SetDefaultMusicChannel(music);
  manager.SetMusicChannel(track);
  manager.SetEffectsVolume(35);
  // No entry means that the volume was never set after the play, which is stronger than finding it
  // unchanged.
  EXPECT_EQ(engine.volumes.count(static_cast<engChannel>(music)), 0u);
  EXPECT_EQ(engine.volumes.count(static_cast<engChannel>(track)), 0u);
  EXPECT_EQ(engine.volumes[static_cast<engChannel>(click)], 35);

  manager.PauseMusic();
  EXPECT_TRUE(engine.paused.count(static_cast<engChannel>(track)));
  // Switching to the paused track resumes it.
  manager.SwitchSecondMusic(track);
  EXPECT_TRUE(manager.IsChannelPlaying(track));
  manager.SwitchSecondMusic(-1);  // pauses the held one only
  EXPECT_FALSE(manager.IsChannelPlaying(track));
  manager.SwitchSecondMusic(click);
  EXPECT_TRUE(manager.IsChannelPlaying(click));
}

// The default music and the background track cross-faded by one level.
TEST_F(SoundPlay, CrossFadeTakesMusicVolumeOverThirtyOrOverThreeHundredUnderSettings) {
  struct Case {
    const char* topDialog;
    int frames;  // at 60 Hz
  };
  // The whole way takes 60 / 30 = 2 s, or 120 frames. With the settings dialog on top it takes 60
  // / 300 = 0.2 s, or 12 frames.
  const Case cases[] = {{nullptr, 120}, {"setting_dialog", 12}};
  Profile().options.music_volume = 60;
  const int music = manager.Play("hum", true, 0, false);
  const int track = manager.Play("bell", false, 0, false);
  manager.SetDefaultMusicChannel(music);
  manager.SetMusicChannel(track);
  const auto volume = [&](int channel) { return engine.volumes[static_cast<engChannel>(channel)]; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    CloseDialogs();
    if (c.topDialog) {
      // Two dialogs, so that the faster fade is shown to depend on the topmost one.
      OpenDialog("menu_dialog");
      OpenDialog(c.topDialog);
    }
    manager.DefaultMusicActive = 1;
    // 200 frames are more than the slower fade's 120, so both cases begin with the default music
    // at full volume and the track silent.
    for (int frame = 0; frame < 200; ++frame) manager.UpdateMusicVolume(1.0f / 60.0f);
    ASSERT_EQ(volume(music), 60);
    ASSERT_EQ(volume(track), 0);

    manager.DefaultMusicActive = 0;
    int frames = 0;
    // The limit of 500 frames ends the loop when the track never reaches its volume.
    while (volume(track) != 60 && frames < 500) {
      manager.UpdateMusicVolume(1.0f / 60.0f);
      ++frames;
      // One level drives both channels, so what one loses the other gains, and the sum stays at
      // the music volume of 60 in every frame.
      EXPECT_EQ(volume(music) + volume(track), 60);
    }
    // One frame of tolerance, as adding up 1/60 in floats can reach the end a frame early or late.
    EXPECT_NEAR(frames, c.frames, 1);
    EXPECT_EQ(volume(music), 0);
  }
}

TEST_F(SoundPlay, NoProfileNoCrossFade) {
  SoundEngineDouble::SetProfile(false);
  manager.SetDefaultMusicChannel(manager.Play("hum", true, 0, false));
  manager.UpdateMusicVolume(1.0f);
  EXPECT_TRUE(engine.volumes.empty());
}

}  // namespace
