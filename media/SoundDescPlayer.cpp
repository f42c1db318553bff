#include "media/SoundDescPlayer.h"

#include "app/player/ProfileManager.h"
#include "media/SoundManager.h"
#include "xml/SoundDesc.h"

namespace {

const TProfile* CurrentProfile() { return g_ProfileManager.GetCurrentProfile(); }

class CSoundManagerDescPlayer final : public ISoundDescPlayer {
 public:
  [[nodiscard]] std::optional<int> PlayAtPlayerVolume(const std::string& name, bool loop) override {
    const TProfile* profile = CurrentProfile();
    if (!profile) return std::nullopt;
    return g_SoundManager.Play(name.c_str(), loop, profile->options.sound_volume, true);
  }

  // Fading needs a profile; without one the channel would play on unowned,
  // so it is silenced and stopped at once instead.
  void EndChannel(int channel, bool fade) override {
    if (fade && CurrentProfile()) {
      g_SoundManager.FadeOutChannel(channel);
      return;
    }
    g_SoundManager.SetChannelVolume(channel, 0);
    g_SoundManager.StopChannel(channel);
  }

  bool IsChannelPlaying(int channel) override { return g_SoundManager.IsChannelPlaying(channel); }
};

}  // namespace

void InstallSoundDescPlayer() {
  static CSoundManagerDescPlayer player;
  SetSoundDescPlayer(&player);
}
