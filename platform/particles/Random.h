// The particle layer's random stream: a small seedable generator, one per
// system and one per emitter, so a seed repeats every particle of a test.
#pragma once

#include <cstdint>

class fxRandom {
 public:
  explicit fxRandom(uint32_t seed = 1) { Seed(seed); }

  void Seed(uint32_t seed) {
    // Any seed, 0 included, gives a working state.
    m_State = uint64_t(seed) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    Next();
  }
  uint32_t Next() {
    // PCG-XSH-RR step.
    const uint64_t old = m_State;
    m_State = old * 6364136223846793005ull + 1442695040888963407ull;
    const uint32_t shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const uint32_t rotation = uint32_t(old >> 59u);
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
  }
  // Uniform in [0, 1).
  float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }
  // Uniform between low and high.
  float Range(float low, float high) { return low + (high - low) * Unit(); }

 private:
  uint64_t m_State = 0;
};
