// A profile's options reach the sound manager's music and effect channels
// and the cursor set.
#include <gtest/gtest.h>

#include <vector>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "gui/CursorSet.h"
#include "gui/PlayerOptions.h"
#include "media/SoundManager.h"
#include "support/SoundEngineDouble.h"

namespace {

class ResumeRecordingEngine : public SoundEngineDouble {
 public:
  void Channel_Resume(engChannel channel) override { resumed.push_back(channel); }
  std::vector<engChannel> resumed;
};

class ApplyOptions : public testing::Test {
 protected:
  void SetUp() override { m_Engine.nextChannel = 10; }
  void TearDown() override {
    g_SoundManager.SetDefaultMusicChannel(0);
    g_SoundManager.SetMusicChannel(0);
    g_SoundManager.DefaultMusicActive = 1;
    g_ResumeMusicPending = false;
    g_CursorSet.SetCursor(0);
  }
  ResumeRecordingEngine m_Engine;
};

TEST_F(ApplyOptions, VolumesFollowTheAudibleMusicAndResumeOnlyWhilePending) {
  // The sound table is still empty: the pending resume stays pending.
  ASSERT_FALSE(g_SoundManager.HasSounds());
  TProfile& profile = *g_ProfileManager.GetCurrentProfile();
  profile.options.music_volume = 40;
  profile.options.sound_volume = 70;
  g_SoundManager.SetDefaultMusicChannel(5);
  g_SoundManager.SetMusicChannel(6);
  g_ResumeMusicPending = true;
  ApplyProfileOptions(profile);
  EXPECT_EQ(m_Engine.volumes[5], 40);
  EXPECT_EQ(m_Engine.volumes[6], 0);
  EXPECT_EQ(m_Engine.resumed, (std::vector<engChannel>{5, 6}));
  EXPECT_TRUE(g_ResumeMusicPending);

  // With sounds loaded and the background track audible.
  g_SoundManager.AddSoundSetting("music", "music.ogg");
  g_SoundManager.AddSoundSetting("click", "click.wav");
  const int music = g_SoundManager.Play("music", true, 0, true);
  const int click = g_SoundManager.Play("click", false, 100, true);
  g_SoundManager.SetDefaultMusicChannel(music);
  g_SoundManager.DefaultMusicActive = 0;
  m_Engine.resumed.clear();
  ApplyProfileOptions(profile);
  EXPECT_EQ(m_Engine.volumes[music], 0);
  EXPECT_EQ(m_Engine.volumes[6], 40);
  EXPECT_EQ(m_Engine.volumes[click], 70);  // effects, but not the music channels
  EXPECT_EQ(m_Engine.resumed, (std::vector<engChannel>{static_cast<engChannel>(music), 6}));
  EXPECT_FALSE(g_ResumeMusicPending);

  m_Engine.resumed.clear();
  ApplyProfileOptions(profile);
  EXPECT_TRUE(m_Engine.resumed.empty());

  // The music slider sets both channels and resumes nothing.
  SetProfileMusicVolume(profile, 25);
  EXPECT_EQ(profile.options.music_volume, 25);
  EXPECT_EQ(m_Engine.volumes[music], 0);
  EXPECT_EQ(m_Engine.volumes[6], 25);
  EXPECT_TRUE(m_Engine.resumed.empty());
  SetProfileSoundVolume(15);
  EXPECT_EQ(m_Engine.volumes[click], 15);
  EXPECT_EQ(profile.options.sound_volume, 70);
}

TEST_F(ApplyOptions, CursorChoiceFollowsTheSystemCursorOption) {
  // Not the current profile, so its own choice shows.
  TProfile profile;
  TProfileOptions options;
  options.system_cursor = 1;
  SetProfileOptions(profile, options);
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), 1);
  options.system_cursor = 0;
  SetProfileOptions(profile, options);
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), 0);
}

}  // namespace
