/*
 * Passes a profile's volumes and cursor choice on to g_SoundManager and g_CursorSet.
 * DefaultMusicActive decides which of the two music channels is heard; the other one is set to
 * volume 0 instead of being stopped, so both take part in a resume.
 */
#include "gui/PlayerOptions.h"

#include "app/player/Profile.h"
#include "gui/CursorSet.h"
#include "media/SoundManager.h"

bool g_ResumeMusicPending = false;

namespace {

// Zero and negative numbers mean no channel, and the callers then skip it.
bool IsChannel(int channel) { return channel > 0; }

}  // namespace

void ApplyProfileOptions(const TProfile& profile) {
  const TProfileOptions& options = profile.options;
  CSoundManager& sound = g_SoundManager;
  const bool defaultAudible = sound.DefaultMusicActive != 0;
  const int defaultMusic = sound.GetDefaultMusicChannel();
  if (IsChannel(defaultMusic)) {
    sound.SetChannelVolume(defaultMusic, defaultAudible ? options.music_volume : 0);
    if (g_ResumeMusicPending) sound.ResumeChannel(defaultMusic);
  }
  const int track = sound.GetMusicChannel();
  if (IsChannel(track)) {
    sound.SetChannelVolume(track, defaultAudible ? 0 : options.music_volume);
    if (g_ResumeMusicPending) sound.ResumeChannel(track);
  }
  // Without sounds the request stays set, so a later call resumes the channels.
  if (sound.HasSounds()) g_ResumeMusicPending = false;
  sound.SetEffectsVolume(options.sound_volume);
  g_CursorSet.SetCursor(options.system_cursor ? 1 : 0);
}

void SetProfileOptions(TProfile& profile, const TProfileOptions& options) {
  profile.options = options;
  ApplyProfileOptions(profile);
}

void SetProfileMusicVolume(TProfile& profile, int volume) {
  CSoundManager& sound = g_SoundManager;
  const bool defaultAudible = sound.DefaultMusicActive != 0;
  const int defaultMusic = sound.GetDefaultMusicChannel();
  // With the default music audible, a volume of 70 gives 70 here and 0 to the track.
  if (IsChannel(defaultMusic)) sound.SetChannelVolume(defaultMusic, defaultAudible ? volume : 0);
  const int track = sound.GetMusicChannel();
  if (IsChannel(track)) sound.SetChannelVolume(track, defaultAudible ? 0 : volume);
  profile.options.music_volume = volume;
}

void SetProfileSoundVolume(int volume) { g_SoundManager.SetEffectsVolume(volume); }
