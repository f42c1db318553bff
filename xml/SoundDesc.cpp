#include "xml/SoundDesc.h"

#include "app/EngineGlobal.h"
#include "app/ProfileManager.h"
#include "engine/Engine_Impl.h"
#include "media/SoundManager.h"

namespace {

const TProfile* CurrentProfile() { return g_ProfileManager.GetCurrentProfile(); }

float DrawWait(float from, float to) { return g_Engine->Random_FloatInRange(from, to); }

// Fading needs a profile; without one the channel would play on unowned,
// so it is silenced and stopped at once instead.
void EndChannel(int channel, bool fade) {
  if (fade && CurrentProfile()) {
    g_SoundManager.FadeOutChannel(channel);
    return;
  }
  g_SoundManager.SetChannelVolume(channel, 0);
  g_SoundManager.StopChannel(channel);
}

}  // namespace

void TSoundDesc::Start() {
  started = true;
  if (loop) {
    // 0 and -1 both mean no channel; a later Start tries again.
    if (loop_channel > 0) return;
    if (const TProfile* profile = CurrentProfile())
      loop_channel = g_SoundManager.Play(name.c_str(), true, profile->options.sound_volume, true);
    return;
  }
  countdown = DrawWait(period_min, period_max);
  active = true;
  one_shot_pending = !name.empty();
}

void TSoundDesc::Update(float dt) {
  if (loop) return;
  countdown -= dt;
  if (countdown > 0.0f) return;
  if (name.empty() || !active) return;
  if (const TProfile* profile = CurrentProfile())
    one_shot_channel =
        g_SoundManager.Play(name.c_str(), false, profile->options.sound_volume, true);
  one_shot_pending = false;
  countdown = DrawWait(period_min, period_max);
  if (!period) active = false;
}

void TSoundDesc::Stop(bool fade) {
  if (loop_channel <= 0) {
    loop_channel = -1;
    return;
  }
  EndChannel(loop_channel, fade);
  countdown = kSoundStoppedCountdown;
  loop_channel = -1;
}

void TSoundDesc::StopOneShot(bool fade) {
  if (one_shot_channel > 0) EndChannel(one_shot_channel, fade);
  one_shot_channel = -1;
  one_shot_pending = false;
}

bool TSoundDesc::IsOneShotPlaying() const {
  if (one_shot_pending) return true;
  if (one_shot_channel <= 0) return false;
  return g_SoundManager.IsChannelPlaying(one_shot_channel);
}
