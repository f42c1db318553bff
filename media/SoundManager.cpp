/*
 * Maps sound names to engine sounds and keeps track of the channels they play on. Play loads a
 * sound on first use and files its channel as looped or one-shot; Update later drops the ended
 * one-shots, releases their sound, steps the fades and keeps a background track going. The tables
 * are shared with the music thread and guarded by g_SoundLock, which its holder may take again, as
 * LoadSettings does when it calls Play. Init readies that lock, so it has to run before the other
 * calls.
 */
#include "media/SoundManager.h"

#include <tinyxml.h>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ServiceTrace.h"
#include "engine/XmlText.h"
#include "media/MutexGuard.h"

CSoundManager g_SoundManager;
namespace {
constinit CMutexWin s_SoundLock;

constexpr const char* kSettingsFile = "Data/Scripts/Sounds/SettingsSounds.xml";
constexpr const char* kDefaultMusic = "DefaultBackMusic";
constexpr float kFadeOutSpeed = 50.0f;

engChannel AsChannel(int channel) { return static_cast<engChannel>(channel); }

// The text of a child element; null when it is missing or has no text.
const char* ChildText(const TiXmlElement& parent, const char* child) {
  const TiXmlElement* element = parent.FirstChildElement(child);
  const char* text = element ? element->GetText() : nullptr;
  return text && *text ? text : nullptr;
}

void LogSoundError(const char* what, const char* path) {
  if (g_Engine) g_Engine->System_LogRefusal("Sound settings %s %s", path, what);
}

}  // namespace

constinit CMutex* const g_SoundLock = &s_SoundLock;

void CSoundManager::Init() {
  TraceService("sound manager", EServiceCall::Created);
  g_SoundLock->Init();
  static_cast<void>(LoadSettings(kSettingsFile));  // a refused file is logged
}

bool CSoundManager::LoadSettings(const char* path) {
  if (!path) return false;
  {
    // The old sounds go in a lock scope of their own, so the lock is free while the file is read
    // and parsed.
    CMutexGuard guard(*g_SoundLock);
    ReleaseAllSounds();
  }
  TiXmlDocument document;
  if (!LoadXmlFromPack(path, document)) {
    LogSoundError("not read: missing or no XML", path);
    return false;
  }
  const TiXmlElement* root = document.FirstChildElement("Settings");
  if (!root) {
    LogSoundError("refused: no \"Settings\" element", path);
    return false;
  }
  CMutexGuard guard(*g_SoundLock);
  for (const TiXmlElement* item = root->FirstChildElement("Item"); item;
       item = item->NextSiblingElement("Item")) {
    const char* name = ChildText(*item, "Name");
    const char* value = ChildText(*item, "Value");
    if (name && value) AddSoundSetting(name, value);
  }
  // Played after every item is read, so that a repeated item starts it once.
  if (m_LoadedSounds.count(kDefaultMusic)) {
    m_DefaultMusicChannel = Play(kDefaultMusic, true, 0, false);
    PauseChannel(m_DefaultMusicChannel);
  }
  return true;
}

void CSoundManager::AddSoundSetting(const std::string& name, const std::string& file) {
  CMutexGuard guard(*g_SoundLock);
  // Handle 0 means not loaded. An existing entry keeps its handle, so a new file name takes effect
  // at the next load.
  m_LoadedSounds.try_emplace(name, 0);
  m_Files[name] = file;
}

void CSoundManager::ReleaseAllSounds() {
  // Takes no lock itself; the caller holds it. The engine is touched only for loaded handles, so
  // an unloaded table can be emptied without one.
  for (auto& [name, handle] : m_LoadedSounds)
    if (handle != 0) g_Engine->Effect_Release(handle);
  m_LoadedSounds.clear();
  // Their channels ended with the sounds.
  m_LoopedChannels.clear();
  m_DefaultMusicChannel = 0;
}

void CSoundManager::Shutdown() {
  TraceService("sound manager", EServiceCall::Released);
  {
    CMutexGuard guard(*g_SoundLock);
    ReleaseAllSounds();
    ++m_MusicGeneration;  // a track still loading is dropped
  }
  // Joined with the lock released: the music thread takes the same lock to play its track, so
  // waiting while holding it could block both for good.
  if (g_MusicThread.joinable()) g_MusicThread.join();
  g_SoundLock->Delete();
  g_MusicThreadDone = true;
}

int CSoundManager::PlayCount(const std::string& name) const {
  CMutexGuard guard(*g_SoundLock);
  const auto found = m_PlayCounts.find(name);
  return found == m_PlayCounts.end() ? 0 : found->second;
}

int CSoundManager::Play(const char* name, bool loop, int volume, bool freshChannel) {
  CMutexGuard guard(*g_SoundLock);
  if (!name) return -1;
  auto sound = m_LoadedSounds.find(name);
  if (sound == m_LoadedSounds.end()) return -1;
  ++m_PlayCounts[name];
  // Loads on the first play, and again after ReleaseFinishedSounds has set the handle back to 0.
  if (sound->second == 0) sound->second = g_Engine->Effect_LoadResource(m_Files[name].c_str());
  int channel =
      static_cast<int>(g_Engine->Effect_PlayLooped(sound->second, loop, volume, freshChannel));
  if (channel == 0 && freshChannel)
    channel = static_cast<int>(g_Engine->Effect_PlayLooped(sound->second, loop, volume, false));
  // Channel 0 is not filed anywhere, so nothing later watches or stops it.
  if (channel == 0) return 0;
  if (loop)
    m_LoopedChannels[name].insert(channel);
  else
    m_OneShots[name].push_back(channel);
  m_Channels.insert(channel);
  return channel;
}

void CSoundManager::StopChannel(int channel) {
  CMutexGuard guard(*g_SoundLock);
  // A one-shot's entry in m_OneShots stays. ReleaseFinishedSounds drops it once the channel no
  // longer plays, and that is what lets the sound be released.
  m_Channels.erase(channel);
  for (auto it = m_LoopedChannels.begin(); it != m_LoopedChannels.end(); ++it) {
    if (it->second.erase(channel) == 0) continue;
    // An emptied name has to go, because ReleaseFinishedSounds only asks whether the name is
    // present. The erase invalidates the iterator, so the break must follow before the loop
    // advances it.
    if (it->second.empty()) m_LoopedChannels.erase(it);
    break;
  }
  g_Engine->Channel_Stop(AsChannel(channel));
}

void CSoundManager::FadeOutChannel(int channel) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  CMutexGuard guard(*g_SoundLock);
  // The fade starts at the profile's volume, not the channel's own: from 100 it takes 2 seconds.
  // Asking again for a fading channel starts it over.
  m_FadeOut[channel] = static_cast<float>(profile->options.sound_volume);
}

bool CSoundManager::IsFadingOut(int channel) const {
  CMutexGuard guard(*g_SoundLock);
  return m_FadeOut.count(channel) != 0;
}

bool CSoundManager::HoldsChannel(int channel) const {
  CMutexGuard guard(*g_SoundLock);
  return m_Channels.count(channel) != 0;
}

void CSoundManager::SetEffectsVolume(int volume) {
  CMutexGuard guard(*g_SoundLock);
  for (int channel : m_Channels) {
    // The cross-fade sets the volume of these two, so the effects volume must not overwrite it.
    if (channel == m_DefaultMusicChannel || channel == m_MusicChannel) continue;
    g_Engine->Channel_SetVolume(AsChannel(channel), volume);
  }
}

void CSoundManager::PauseChannel(int channel) { g_Engine->Channel_Pause(AsChannel(channel)); }

void CSoundManager::ResumeChannel(int channel) { g_Engine->Channel_Resume(AsChannel(channel)); }

bool CSoundManager::IsChannelPlaying(int channel) {
  return g_Engine->Channel_IsPlaying(AsChannel(channel));
}

void CSoundManager::SetChannelVolume(int channel, int volume) {
  g_Engine->Channel_SetVolume(AsChannel(channel), volume);
}

bool CSoundManager::HasSounds() const {
  CMutexGuard guard(*g_SoundLock);
  return !m_LoadedSounds.empty();
}

void CSoundManager::Update(float dt) {
  TraceService("sound manager", EServiceCall::Updated);
  if (m_ModalHeld) return;
  // A finished thread stays joinable until it is joined, and assigning a new thread to a joinable
  // std::thread ends the program. The join also lets the next test pass; while a track is still
  // loading, that test keeps a second thread from starting.
  if (g_MusicThreadDone && g_MusicThread.joinable()) g_MusicThread.join();
  if (!g_MusicThread.joinable() && g_ProfileManager.GetCurrentProfile()) {
    const int track = GetMusicChannel();
    if (track == 0 || !IsChannelPlaying(track)) StartNextTrack();
  }
  ReleaseFinishedSounds();
  UpdateMusicVolume(dt);
  UpdateFades();
}

void CSoundManager::ReleaseFinishedSounds() {
  CMutexGuard guard(*g_SoundLock);
  for (auto list = m_OneShots.begin(); list != m_OneShots.end(); ++list) {
    std::vector<int>& channels = list->second;
    for (auto it = channels.begin(); it != channels.end();) {
      if (IsChannelPlaying(*it)) {
        ++it;
        continue;
      }
      m_Channels.erase(*it);
      g_Engine->Channel_Stop(AsChannel(*it));
      it = channels.erase(it);
    }
    // A name with a playback still running is passed over, so a sound played three times stays
    // loaded until all three have ended.
    if (!channels.empty()) continue;
    // Releasing a sound ends every channel of it, so a sound that still
    // plays looped somewhere stays loaded.
    auto sound = m_LoadedSounds.find(list->first);
    if (sound != m_LoadedSounds.end() && sound->second != 0 &&
        !m_LoopedChannels.count(list->first)) {
      g_Engine->Effect_Release(sound->second);
      // Makes the next Play load the sound again instead of using the released handle.
      sound->second = 0;
    }
    // The entry goes even when a looped channel kept the sound loaded. The iterator is invalid
    // from here on, so the return is also needed to leave the loop.
    m_OneShots.erase(list);
    return;  // one release a frame
  }
}

void CSoundManager::UpdateFades() {
  // Collects the finished channels, since erasing from m_FadeOut inside the loop over it would
  // invalidate the iteration.
  std::vector<int> silent;
  {
    CMutexGuard guard(*g_SoundLock);
    for (auto& [channel, volume] : m_FadeOut) {
      MoveTowardsValue(&volume, 0.0f, kFadeOutSpeed);
      // The cast drops the fraction, so a level of 0.4 is already sent as 0. The channel ends only
      // at exactly 0, which relies on the step landing on its target.
      SetChannelVolume(channel, static_cast<int>(volume));
      if (volume == 0.0f) silent.push_back(channel);
    }
    for (int channel : silent) m_FadeOut.erase(channel);
  }
  // The fade entries are gone by now, so a stopped channel gets no further volume steps.
  for (int channel : silent) StopChannel(channel);
}
