#include "app/SceneSounds.h"

#include "app/player/ProfileManager.h"
#include "media/MutexGuard.h"
#include "media/SoundManager.h"

namespace {

// Without a profile the music plays at full volume.
constexpr int kDefaultMusicVolume = 100;

}  // namespace

void PlayProfileSound(const char* name) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  // A sound the table does not list simply does not play.
  (void)g_SoundManager.Play(name, false, profile->options.sound_volume, true);
}

void PlayMovieMusic(const std::string& name) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const int volume = profile ? profile->options.music_volume : kDefaultMusicVolume;
  g_SoundManager.DefaultMusicActive = 0;
  const int channel = g_SoundManager.Play(name.c_str(), false, volume, true);
  g_SoundManager.SetMusicChannel(channel > 0 ? channel : 0);
  const CMutexGuard guard(*g_SoundLock);
  g_NextMusicTrack = name;
}

void EndMovieMusic() {
  g_SoundManager.StopMusic();
  g_SoundManager.DefaultMusicActive = 1;
}
