// The program's sound manager: plays named sounds through the engine's
// effect and channel operations and keeps track of the channels it handed
// out. The sound table is filled by AddSoundSetting.
#pragma once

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
  [[nodiscard]] int Play(const char* name, bool loop, int volume, bool freshChannel);

  void SetChannelVolume(int channel, int volume);
  // Forgets the channel and stops it at once.
  void StopChannel(int channel);
  // With a current profile, the channel joins the fade-out table at the
  // profile's sound volume; without one nothing happens.
  void FadeOutChannel(int channel);
  bool IsChannelPlaying(int channel);

  bool IsFadingOut(int channel) const;
  bool HoldsChannel(int channel) const;

 private:
  std::map<int, float> m_FadeOut;
  std::map<std::string, engEffect> m_LoadedSounds;
  std::map<std::string, std::string> m_Files;
  std::set<int> m_Channels;
  std::map<std::string, std::vector<int>> m_OneShots;
};

extern CSoundManager g_SoundManager;

// Guards the sound manager's tables; taken again by the thread that holds it.
// Constant-initialised like g_GraphicsLock, so it exists before any play.
extern CMutex* const g_SoundLock;
