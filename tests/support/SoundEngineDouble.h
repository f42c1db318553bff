// An engine whose effect and channel operations are recorded instead of
// played, for code that plays sounds through the sound manager (also as the
// player of sound references). Random numbers stay the engine's own, so a seed
// makes waits repeatable; the frame delta is fixed. Channels can be paused (a
// paused channel does not count as playing), loads of chosen files fail, and
// the loads of one file can be held at a gate until the test opens it (or five
// seconds have passed). The music thread may call it while the test runs:
// every operation takes the double's lock. While it lives it is the program's engine, and a profile
// with sound volume 70 is current unless a test removes it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "media/SoundDescPlayer.h"
#include "media/SoundManager.h"
#include "xml/SoundDesc.h"

class SoundEngineDouble : public Engine_Impl {
 public:
  struct PlayCall {
    engEffect effect;
    bool loop;
    int volume;
    bool onlyNew;
  };

  SoundEngineDouble() {
    m_Previous = g_Engine;
    g_Engine = this;
    Random_Seed(12345);
    SetProfile(true);
    InstallSoundDescPlayer();
  }
  ~SoundEngineDouble() override {
    OpenLoadGate();
    SetSoundDescPlayer(nullptr);
    g_Engine = m_Previous;
    g_ProfileManager.Clear();
  }

  static void SetProfile(bool present, int musicVolume = 50) {
    g_ProfileManager.Clear();
    if (!present) return;
    TProfile profile;
    profile.name = u"tester";
    profile.options.sound_volume = 70;
    profile.options.music_volume = musicVolume;
    g_ProfileManager.AddProfile(profile);
  }

  float Timer_GetFrameDelta() override { return frameDelta; }

  [[nodiscard]] engEffect Effect_LoadResource(const char* name) override {
    std::unique_lock lock(m_Lock);
    loads.push_back(name);
    const engEffect effect =
        failingLoads.count(name) ? 0 : static_cast<engEffect>(100 + loads.size());
    if (name == gatedLoad) {
      ++m_LoadsAtGate;
      m_GateChanged.notify_all();
      // A gate left shut would hang the test: after five seconds it opens by
      // itself and says so.
      if (!m_GateChanged.wait_for(lock, std::chrono::seconds(5), [this] { return m_GateOpen; })) {
        m_GateTimedOut = true;
        m_GateOpen = true;
      }
    }
    return effect;
  }
  void Effect_Release(engEffect effect) override {
    std::lock_guard lock(m_Lock);
    released.push_back(effect);
    for (auto it = m_ChannelEffects.begin(); it != m_ChannelEffects.end(); ++it) {
      if (it->second != effect) continue;
      playing.erase(it->first);
      paused.erase(it->first);
    }
  }
  [[nodiscard]] engChannel Effect_PlayLooped(engEffect effect, bool loop, int volume,
                                             bool onlyNew) override {
    std::lock_guard lock(m_Lock);
    plays.push_back({effect, loop, volume, onlyNew});
    if (noChannels || effect == 0) return 0;
    const engChannel channel = nextChannel++;
    playing.insert(channel);
    m_ChannelEffects[channel] = effect;
    return channel;
  }
  void Channel_SetVolume(engChannel channel, int volume) override {
    std::lock_guard lock(m_Lock);
    volumes[channel] = volume;
  }
  void Channel_Pause(engChannel channel) override {
    std::lock_guard lock(m_Lock);
    if (playing.erase(channel)) paused.insert(channel);
  }
  void Channel_Resume(engChannel channel) override {
    std::lock_guard lock(m_Lock);
    if (paused.erase(channel)) playing.insert(channel);
  }
  void Channel_Stop(engChannel channel) override {
    std::lock_guard lock(m_Lock);
    stopped.push_back(channel);
    playing.erase(channel);
    paused.erase(channel);
  }
  bool Channel_IsPlaying(engChannel channel) override {
    std::lock_guard lock(m_Lock);
    ++playingQueries;
    return playing.count(channel) != 0;
  }

  // Ends a channel as if its sound had played to the end.
  void Finish(int channel) {
    std::lock_guard lock(m_Lock);
    playing.erase(static_cast<engChannel>(channel));
  }
  // Waits until a load of gatedLoad stands at the gate; false after a second.
  bool WaitForLoadAtGate() {
    std::unique_lock lock(m_Lock);
    return m_GateChanged.wait_for(lock, std::chrono::seconds(1),
                                  [this] { return m_LoadsAtGate > 0; });
  }
  void OpenLoadGate() {
    std::lock_guard lock(m_Lock);
    m_GateOpen = true;
    m_GateChanged.notify_all();
  }
  // Whether a load waited five seconds at the gate and went on by itself.
  bool GateTimedOut() {
    std::lock_guard lock(m_Lock);
    return m_GateTimedOut;
  }
  int LoadsOf(const std::string& name) {
    std::lock_guard lock(m_Lock);
    int count = 0;
    for (const std::string& load : loads) count += load == name;
    return count;
  }

  float frameDelta = 1.0f / 60.0f;
  // When set, every play gets no channel (0); a play of effect 0 gets none
  // either.
  bool noChannels = false;
  // Loads of these files give 0.
  std::set<std::string> failingLoads;
  // Loads of this file wait at the gate until it is opened.
  std::string gatedLoad;
  engChannel nextChannel = 1;
  std::vector<std::string> loads;
  std::vector<engEffect> released;
  std::vector<PlayCall> plays;
  std::set<engChannel> playing;
  std::set<engChannel> paused;
  std::map<engChannel, int> volumes;
  std::vector<engChannel> stopped;
  int playingQueries = 0;

 private:
  Engine_Impl* m_Previous = nullptr;
  std::mutex m_Lock;
  std::condition_variable m_GateChanged;
  bool m_GateOpen = false;
  bool m_GateTimedOut = false;
  int m_LoadsAtGate = 0;
  std::map<engChannel, engEffect> m_ChannelEffects;
};
