/*
 * Plays a TSoundDesc through one shared player, set before any sound is started. Start opens the
 * looping channel or draws a random wait; Update then runs that wait down and plays the one-shot
 * when it is used up. Stop acts on the looping channel only, so an armed one-shot outlives it.
 */
#include "xml/SoundDesc.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

namespace {

ISoundDescPlayer* g_Player = nullptr;

float DrawWait(float from, float to) { return g_Engine->Random_FloatInRange(from, to); }

std::optional<int> PlayAtPlayerVolume(const std::string& name, bool loop) {
  if (!g_Player) return std::nullopt;
  return g_Player->PlayAtPlayerVolume(name, loop);
}

void EndChannel(int channel, bool fade) {
  if (g_Player) g_Player->EndChannel(channel, fade);
}

}  // namespace

void SetSoundDescPlayer(ISoundDescPlayer* player) { g_Player = player; }

void TSoundDesc::Start() {
  started = true;
  if (loop) {
    // 0 and -1 both mean no channel; a later Start tries again.
    if (loop_channel > 0) return;
    if (auto channel = PlayAtPlayerVolume(name, true)) loop_channel = *channel;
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
  if (auto channel = PlayAtPlayerVolume(name, false)) one_shot_channel = *channel;
  // Cleared even when no channel came back, so a caller polling IsOneShotPlaying is not left
  // waiting for a sound that could not play.
  one_shot_pending = false;
  countdown = DrawWait(period_min, period_max);
  // Without period one play uses up the arming, and later updates return early until Start sets
  // active again.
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
  return g_Player && g_Player->IsChannelPlaying(one_shot_channel);
}
