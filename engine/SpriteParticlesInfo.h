// Parameters of a sprite particle system: the in-memory block and the reader
// of the 128-byte little-endian particle file that holds them.
#pragma once

#include <cstddef>
#include <cstdint>

class engQuadSprite;

struct engColorF {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct engSpriteParticlesInfo {
  engQuadSprite* sprite = nullptr;  // not stored in files: the owner's sprite
  int32_t emission = 0;             // particles per second
  float lifetime = 0.0f;            // seconds of emission, -1 endless
  float particleLifeMin = 0.0f, particleLifeMax = 0.0f;
  float direction = 0.0f;  // radians; 0 emits upwards on the screen
  float spread = 0.0f;     // full width of the emission cone
  bool relative = false;   // direction follows the emitter's motion
  float speedMin = 0.0f, speedMax = 0.0f;
  float gravityMin = 0.0f, gravityMax = 0.0f;
  float radialAccelMin = 0.0f, radialAccelMax = 0.0f;
  float tangentialAccelMin = 0.0f, tangentialAccelMax = 0.0f;
  float sizeStart = 0.0f, sizeEnd = 0.0f, sizeVar = 0.0f;
  float spinStart = 0.0f, spinEnd = 0.0f, spinVar = 0.0f;
  engColorF colourStart, colourEnd;
  float colourVar = 0.0f, alphaVar = 0.0f;
};

constexpr size_t PARTICLE_INFO_SIZE = 128;

// Fills info from the first 128 bytes of a particle file; the sprite is left
// alone. False, with info untouched, when fewer than 128 bytes are given.
[[nodiscard]] bool ReadSpriteParticlesInfo(const void* data, size_t size,
                                           engSpriteParticlesInfo* info);
