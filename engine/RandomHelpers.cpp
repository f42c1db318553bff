/*
 * Draws integers from two sources: the engine's generator through g_Engine, and a runtime
 * generator whose single atomic state all threads advance. RandomInRange optionally reseeds that
 * state, draws with RuntimeRandom and maps the draw with ScaleRuntimeDraw. Reseeding therefore
 * changes the sequence for the whole program.
 */
#include "engine/RandomHelpers.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

namespace {

std::atomic<uint32_t> g_RuntimeState{1};

uint32_t NextState(uint32_t state) { return state * 1664525u + 1013904223u; }

}  // namespace

void SeedRuntimeRandom(uint32_t seed) { g_RuntimeState.store(seed, std::memory_order_relaxed); }

int RuntimeRandom() {
  uint32_t state = g_RuntimeState.load(std::memory_order_relaxed);
  uint32_t next = NextState(state);
  // A failed exchange loads the current state into state, so next is computed anew and no two
  // draws take the same step.
  while (!g_RuntimeState.compare_exchange_weak(state, next, std::memory_order_relaxed)) {
    next = NextState(state);
  }
  // The high bits of a linear congruential generator are the well-mixed ones.
  return static_cast<int>(next >> 17);
}

int RandomIntOrLow(int low, int high) {
  if (high <= low) return low;
  return g_Engine->Random_IntInRange(low, high);
}

int ScaleRuntimeDraw(int r, int low, int high) {
  if (high <= low) return low;
  const auto f = static_cast<float>(static_cast<double>(r) / RUNTIME_RANDOM_MAX);
  // For 1 to 6, g is 5.9: draw 32767 gives 5.9, cut to 5, hence 6. In wide ranges float rounding
  // can overshoot, which the clamp catches.
  const float g = static_cast<float>(static_cast<long long>(high) - low) + 0.9f;
  const float product = f * g;
  const long long value = static_cast<long long>(low) + static_cast<long long>(product);
  return static_cast<int>(std::clamp<long long>(value, low, high));
}

int RandomInRange(int low, int high, bool reseed) {
  if (reseed) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    SeedRuntimeRandom(
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
  }
  if (high <= low) return low;
  return ScaleRuntimeDraw(RuntimeRandom(), low, high);
}
