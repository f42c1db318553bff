// The sound manager's background music: the cross-fade, the track sequence
// and the music thread.
#include <string>
#include <system_error>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "media/LocationMusic.h"
#include "media/MutexGuard.h"
#include "media/SoundManager.h"

std::thread g_MusicThread;
// True while no music thread is at work. It goes false before the launch, and both returns of
// PlayNextTrack set it back to true.
std::atomic<bool> g_MusicThreadDone{true};
// Read and written under g_SoundLock, since the main thread and the music thread both use it.
std::string g_NextMusicTrack;

namespace {
constexpr float kCrossFadeSpeed = 30.0f;
constexpr float kSettingsCrossFadeSpeed = 300.0f;
}  // namespace

int CSoundManager::GetMusicChannel() const {
  CMutexGuard guard(*g_SoundLock);
  return m_MusicChannel;
}

void CSoundManager::SetMusicChannel(int channel) {
  CMutexGuard guard(*g_SoundLock);
  m_MusicChannel = channel;
}

void CSoundManager::PauseMusic() { PauseChannel(GetMusicChannel()); }

// Raising the generation tells a music thread that is still loading that its track is no longer
// wanted. The broken track is forgotten too, so a track that failed before may be tried again.
void CSoundManager::StopMusic() {
  CMutexGuard guard(*g_SoundLock);
  auto sound = m_LoadedSounds.find(g_NextMusicTrack);
  if (sound != m_LoadedSounds.end() && sound->second != 0) {
    g_Engine->Effect_Release(sound->second);
    sound->second = 0;
  }
  g_NextMusicTrack.clear();
  m_MusicChannel = 0;
  ++m_MusicGeneration;
  m_BrokenTrack.clear();
}

void CSoundManager::SwitchSecondMusic(int channel) {
  // A channel of -1 only pauses: the remembered channel stays, and the next call pauses it once
  // more before resuming its own.
  if (m_SecondMusicChannel != -1) PauseChannel(m_SecondMusicChannel);
  if (channel == -1) return;
  m_SecondMusicChannel = channel;
  ResumeChannel(channel);
}

void CSoundManager::UpdateMusicVolume(float /*dt*/) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  const int volume = profile->options.music_volume;
  const float speed = m_SettingsOnTop ? kSettingsCrossFadeSpeed : kCrossFadeSpeed;
  // The default music's level moves toward the set volume or zero and the track gets the rest, so
  // the two add up to the volume: at volume 80 and level 30 the track plays at 50.
  MoveTowardsValue(&m_MusicLevel, DefaultMusicActive ? static_cast<float>(volume) : 0.0f, speed);
  const int level = static_cast<int>(m_MusicLevel);
  SetChannelVolume(m_DefaultMusicChannel, level);
  SetChannelVolume(GetMusicChannel(), volume - level);
}

void CSoundManager::StartNextTrack() {
  std::string next;
  if (!PickNextMusicTrack(next)) return;
  {
    CMutexGuard guard(*g_SoundLock);
    // A track that gave no channel would only fail again, once a frame.
    if (next == m_BrokenTrack) return;
  }
  StopMusic();
  {
    CMutexGuard guard(*g_SoundLock);
    g_NextMusicTrack = next;
  }
  // Must come before the launch: set afterwards, it could overwrite the true of a thread that had
  // already ended.
  g_MusicThreadDone = false;
  try {
    g_MusicThread = std::thread(MusicThreadProc, this);
  } catch (const std::system_error& error) {
    g_MusicThreadDone = true;
    if (g_Engine) g_Engine->System_Log("Music thread not started: %s", error.what());
  }
}

void MusicThreadProc(CSoundManager* manager) { manager->PlayNextTrack(); }

void CSoundManager::PlayNextTrack() {
  std::string name, file;
  uint64_t generation = 0;
  bool load = false;
  {
    CMutexGuard guard(*g_SoundLock);
    name = g_NextMusicTrack;
    generation = m_MusicGeneration;
    auto sound = m_LoadedSounds.find(name);
    load = sound != m_LoadedSounds.end() && sound->second == 0;
    if (load) file = m_Files[name];
  }
  engEffect loaded = 0;
  for (;;) {
    // The slow part runs without the lock, so the main thread's plays go on.
    if (load) loaded = g_Engine->Effect_LoadResource(file.c_str());
    CMutexGuard guard(*g_SoundLock);
    // StopMusic ran during the load: the handle just loaded is given back, and the channel and
    // broken track are left as they are.
    if (generation != m_MusicGeneration) {
      if (loaded != 0) g_Engine->Effect_Release(loaded);
      g_MusicThreadDone = true;
      return;
    }
    auto sound = m_LoadedSounds.find(name);
    if (sound == m_LoadedSounds.end()) {
      // The settings were loaded again meanwhile without this name.
      if (loaded != 0) g_Engine->Effect_Release(loaded);
      loaded = 0;
    } else if (sound->second == 0 && !load) {
      // Released since it was looked at: load it after all.
      load = true;
      // The continue drops the lock before the load. With load now true this branch cannot be
      // taken again, so the loop makes two passes at most.
      file = m_Files[name];
      continue;
    } else if (loaded != 0) {
      if (sound->second == 0)
        sound->second = loaded;
      else if (sound->second != loaded)
        g_Engine->Effect_Release(loaded);  // another play loaded it meanwhile
    }
    const bool playable = sound != m_LoadedSounds.end() && sound->second != 0;
    const int channel = playable ? Play(name.c_str(), false, 0, false) : 0;
    m_MusicChannel = channel > 0 ? channel : 0;
    // Covers an undeclared name, a failed load and a Play without a channel alike.
    if (m_MusicChannel == 0) m_BrokenTrack = name;
    g_MusicThreadDone = true;
    return;
  }
}
