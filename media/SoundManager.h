// The program's sound manager: plays named sounds through the engine's
// effect and channel operations and keeps track of the channels it handed
// out. The sound table is filled by AddSoundSetting.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/Mutex.h"

class CSoundManager {
 public:
  // Readies the lock.
  void Init();

  // Adds (or replaces) a sound name and the resource file it plays; the
  // sound loads on its first play.
  void AddSoundSetting(const std::string& name, const std::string& file);

  // Plays a named sound: -1 for a name the table does not hold; otherwise the
  // engine channel, 0 when the engine gave none.
  int Play(const char* name, bool loop, int volume, bool freshChannel);

  void SetChannelVolume(int channel, int volume);
  // Forgets the channel and stops it at once.
  void StopChannel(int channel);
  // With a current profile, the channel joins the fade-out table at the
  // profile's sound volume; without one nothing happens.
  void FadeOutChannel(int channel);
  bool IsChannelPlaying(int channel);

  bool IsFadingOut(int channel) const;
  bool HoldsChannel(int channel) const;

  // Sets the volume of every channel handed out except the two music
  // channels.
  void SetEffectsVolume(int volume);
  void ResumeChannel(int channel);
  // Whether the sound table holds any name.
  bool HasSounds() const;

  // The default (menu) music's channel, 0 when none; kept by the settings
  // load.
  int GetDefaultMusicChannel() const { return m_DefaultMusicChannel; }
  void SetDefaultMusicChannel(int channel) { m_DefaultMusicChannel = channel; }
  // The background track's channel, 0 when none; kept by the music thread or
  // a scene playing its own track, under g_SoundLock.
  int GetMusicChannel() const;
  void SetMusicChannel(int channel);

  // 1 while the default music is the audible one, 0 while the background
  // track is.
  uint8_t DefaultMusicActive = 1;

 private:
  std::map<int, float> m_FadeOut;
  std::map<std::string, engEffect> m_LoadedSounds;
  std::map<std::string, std::string> m_Files;
  std::set<int> m_Channels;
  std::map<std::string, std::vector<int>> m_OneShots;
  int m_DefaultMusicChannel = 0;
  int m_MusicChannel = 0;
};

extern CSoundManager g_SoundManager;

// Guards the sound manager's tables; taken again by the thread that holds it.
// Constant-initialised like g_GraphicsLock, so it exists before any play.
extern CMutex* const g_SoundLock;
