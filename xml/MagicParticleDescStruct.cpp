/*
 * Steps one effect's restart cycle per call, with waiting choosing between watching the emitter
 * and counting down.
 */
#include "xml/MagicParticleDescStruct.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

bool TMagicParticleDescStruct::AdvanceRestart(float dt, bool emitter_alive) {
  sound.Update(dt);
  if (!waiting) {
    if (emitter_alive) return false;
    sound.Stop(false);
    waiting = true;
    wait_time = g_Engine->Random_FloatInRange(period_time_min_limit, period_time_max_limit);
    return false;
  }
  // First reached on the call after the draw.
  wait_time -= dt;
  if (wait_time > 0.0f) return false;
  waiting = false;
  sound.Start();
  return true;
}
