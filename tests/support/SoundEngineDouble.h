// An engine whose effect and channel operations are recorded instead of
// played, for code that plays sounds through the sound manager (also as the
// player of sound references). Random
// numbers stay the engine's own, so a seed makes waits repeatable. While it
// lives it is the program's engine, and a profile with sound volume 70 is
// current unless a test removes it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ProfileManager.h"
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
    SetSoundDescPlayer(nullptr);
    g_Engine = m_Previous;
    g_ProfileManager.Clear();
  }

  static void SetProfile(bool present) {
    g_ProfileManager.Clear();
    if (!present) return;
    TProfile profile;
    profile.name = u"tester";
    profile.options.sound_volume = 70;
    g_ProfileManager.AddProfile(profile);
  }

  [[nodiscard]] engEffect Effect_LoadResource(const char* name) override {
    loads.push_back(name);
    return static_cast<engEffect>(100 + loads.size());
  }
  [[nodiscard]] engChannel Effect_PlayLooped(engEffect effect, bool loop, int volume,
                                             bool onlyNew) override {
    plays.push_back({effect, loop, volume, onlyNew});
    if (noChannels) return 0;
    const engChannel channel = nextChannel++;
    playing.insert(channel);
    return channel;
  }
  void Channel_SetVolume(engChannel channel, int volume) override { volumes[channel] = volume; }
  void Channel_Stop(engChannel channel) override {
    stopped.push_back(channel);
    playing.erase(channel);
  }
  bool Channel_IsPlaying(engChannel channel) override {
    ++playingQueries;
    return playing.count(channel) != 0;
  }

  // When set, every play gets no channel (0).
  bool noChannels = false;
  engChannel nextChannel = 1;
  std::vector<std::string> loads;
  std::vector<PlayCall> plays;
  std::set<engChannel> playing;
  std::map<engChannel, int> volumes;
  std::vector<engChannel> stopped;
  int playingQueries = 0;

 private:
  Engine_Impl* m_Previous = nullptr;
};
