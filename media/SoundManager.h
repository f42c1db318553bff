// The program's sound manager: plays the sounds that the settings file names
// through the engine's effect and channel operations, releases short sounds
// once all their playbacks have ended, fades channels out, keeps the effects
// volume in step, and runs the background music: the default (menu) music and
// the location tracks, cross-faded by one music level, each track loaded and
// started on a short-lived music thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/Mutex.h"

class CSoundManager {
 public:
  // Readies the lock and loads "Data/Scripts/Sounds/SettingsSounds.xml".
  void Init();
  // Reads the settings file through the file system module: every "Item" of
  // the root "Settings" with "Name" and "Value" texts is a sound (a later item
  // replaces an earlier one). "DefaultBackMusic" is the default music: it
  // starts at once, looped, at volume 0 and paused. The table is emptied (its
  // loaded sounds released) first, also when the file is refused.
  [[nodiscard]] bool LoadSettings(const char* path);
  // Adds (or replaces) one sound name and the resource file it plays; the
  // sound loads on its first play.
  void AddSoundSetting(const std::string& name, const std::string& file);
  // Releases every loaded sound and waits for the music thread. The lock stays.
  void Shutdown();
  // Once per frame while the window has focus; nothing at all while a modal
  // dialog is open. Starts the next background track when none plays, then
  // releases one finished short sound, steps the cross-fade and the fades.
  void Update(float dt);

  // Plays a named sound: -1 for a name the table does not hold; otherwise the
  // engine channel, 0 when the engine gave none (asked a second time without
  // the fresh-channel flag). Short (not looped) channels are watched, so that
  // the sound is released once they have all ended.
  [[nodiscard]] int Play(const char* name, bool loop, int volume, bool freshChannel);

  // Forgets the channel and stops it at once.
  void StopChannel(int channel);
  // With a current profile, the channel fades from the profile's sound volume
  // at 50 a second and stops at 0; without one nothing happens.
  void FadeOutChannel(int channel);
  // Sets the volume of every channel handed out except the two music
  // channels.
  void SetEffectsVolume(int volume);
  void PauseChannel(int channel);
  void ResumeChannel(int channel);
  bool IsChannelPlaying(int channel);
  void SetChannelVolume(int channel, int volume);

  bool IsFadingOut(int channel) const;
  bool HoldsChannel(int channel) const;
  // Whether the sound table holds any name.
  bool HasSounds() const;
  // How often Play was asked for the name while the table held it (the
  // scenario tests hear the game through it).
  int PlayCount(const std::string& name) const;

  // The default music's channel, 0 when none; kept by the settings load.
  int GetDefaultMusicChannel() const { return m_DefaultMusicChannel; }
  void SetDefaultMusicChannel(int channel) { m_DefaultMusicChannel = channel; }
  // The background track's channel, 0 when none; kept by the music thread or
  // a scene playing its own track, under g_SoundLock.
  int GetMusicChannel() const;
  void SetMusicChannel(int channel);
  // Pauses the background track. The next update that runs replaces a paused
  // track, which is what the in-game menu relies on.
  void PauseMusic();
  // Releases the track the music thread was given and forgets the background
  // track; a load still running on the music thread is dropped. The next
  // update starts a new track.
  void StopMusic();
  // Pauses the second music channel; unless channel is -1 it becomes the
  // second music channel and resumes.
  void SwitchSecondMusic(int channel);
  // One cross-fade step (30 a second, 300 while "setting_dialog" is the top
  // modal dialog): the default music toward the profile's music volume while
  // DefaultMusicActive is 1, toward 0 otherwise; the background track gets
  // the rest of the music volume.
  void UpdateMusicVolume(float dt);

  // 1 while the default music is the audible one, 0 while the background
  // track is.
  uint8_t DefaultMusicActive = 1;

  // Pushed by the GUI manager whenever its modal dialogs change: while one is
  // open the update holds (sounds and music wait); with the settings dialog
  // on top the music follows its volume faster.
  void SetModalState(bool held, bool settingsOnTop) {
    m_ModalHeld = held;
    m_SettingsOnTop = settingsOnTop;
  }

 private:
  friend void MusicThreadProc(CSoundManager* manager);

  // Drops one-shot channels that no longer play; releases at most one sound
  // whose list has emptied.
  void ReleaseFinishedSounds();
  void UpdateFades();
  // Picks the next location track and starts the music thread on it, unless
  // it is the track that last gave no channel.
  void StartNextTrack();
  // The music thread's work: loads the track outside the lock, then plays it
  // as the background track unless StopMusic came in between.
  void PlayNextTrack();
  // Releases every loaded sound and forgets them; under g_SoundLock.
  void ReleaseAllSounds();

  std::map<int, float> m_FadeOut;
  std::map<std::string, engEffect> m_LoadedSounds;
  std::map<std::string, int> m_PlayCounts;
  std::map<std::string, std::string> m_Files;
  std::set<int> m_Channels;
  float m_MusicLevel = 0.0f;
  std::atomic<bool> m_ModalHeld{false};
  std::atomic<bool> m_SettingsOnTop{false};
  int m_DefaultMusicChannel = 0;
  int m_MusicChannel = 0;
  std::map<std::string, std::vector<int>> m_OneShots;
  // Looped channels handed out and not stopped through the manager, by name:
  // a name that holds one keeps its sound when its one-shot list empties.
  std::map<std::string, std::set<int>> m_LoopedChannels;
  int m_SecondMusicChannel = -1;
  // Raised by every StopMusic; a track loaded under an older count is dropped.
  uint64_t m_MusicGeneration = 0;
  // The track whose play gave no channel; not started again while picked.
  std::string m_BrokenTrack;
};

extern CSoundManager g_SoundManager;

// Guards the sound manager's tables, the background-track channel and
// g_NextMusicTrack; taken again by the thread that holds it.
// Constant-initialised like g_GraphicsLock, so it exists before any play.
extern CMutex* const g_SoundLock;

// The music thread: at most one at a time, started by the sound manager's
// update and joined by the next update once done, or by Shutdown. Main thread
// only.
extern std::thread g_MusicThread;
// Cleared just before a music thread starts; set by it when it has finished.
extern std::atomic<bool> g_MusicThreadDone;
// The sound name the music thread plays; empty after StopMusic. Under
// g_SoundLock.
extern std::string g_NextMusicTrack;

// Body of the music thread.
void MusicThreadProc(CSoundManager* manager);
