// Random draws of the program's own code: a range over the engine generator,
// and the runtime generator with its 15-bit range (0 to 32767) that range
// formulas of the game are built on.
#pragma once

#include <cstdint>

constexpr int RUNTIME_RANDOM_MAX = 32767;

// The runtime generator, shared by every thread: seed it, draw 0 to 32767.
void SeedRuntimeRandom(uint32_t seed);
int RuntimeRandom();

// low when high <= low, else the engine's Random_IntInRange(low, high).
int RandomIntOrLow(int low, int high);

// A value of [low, high] from the runtime generator; every value below high
// weighs 1 and high itself 0.9. With reseed the generator is first seeded
// from the millisecond clock.
int RandomInRange(int low, int high, bool reseed);

// The range step of RandomInRange for a given draw r of 0 to 32767.
int ScaleRuntimeDraw(int r, int low, int high);
