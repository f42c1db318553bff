// The description of a particle effect as its file holds it: images, and
// emitters made of particle types. Plain values; the effect file reader checks
// every field against the limits below before a description reaches the
// emitters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Limits of the effect file; docs/ParticleEffects.md lists them with the layout.
inline constexpr int FX_MAX_IMAGES = 64;
inline constexpr int FX_MAX_EMITTERS = 64;
inline constexpr int FX_MAX_TYPES = 8;
inline constexpr int FX_MAX_KEYS = 16;
inline constexpr int FX_MAX_BURSTS = 32;
inline constexpr int FX_MAX_PARTICLES = 10000;
inline constexpr int FX_MAX_NAME = 255;
inline constexpr int FX_MAX_IMAGE_SIDE = 4096;
inline constexpr int FX_MAX_FRAMES_PER_SIDE = 64;
inline constexpr uint32_t FX_MAX_EMBEDDED_BYTES = 16u << 20;

// One key of a curve over a time fraction 0..1; keys of a curve are sorted by
// strictly rising time.
struct fxKey {
  float time = 0.0f;
  float value = 0.0f;
  bool operator==(const fxKey&) const = default;
};

struct fxColourKey {
  float time = 0.0f;
  uint32_t rgb = 0xFFFFFF;  // 0x00RRGGBB
  bool operator==(const fxColourKey&) const = default;
};

enum class fxShape : uint8_t { Point = 0, Line = 1, Circle = 2, Ring = 3, Rectangle = 4 };
enum class fxFrameMode : uint8_t { Fixed = 0, Random = 1, Animated = 2 };
enum class fxBlend : uint8_t { Alpha = 0, Additive = 1 };

// A particle image: a file under the particle texture folder, or PNG bytes
// carried in the effect. Its pixel size is what the atlas packing reserves;
// the frame grid cuts it into equal frames, row after row.
struct fxImageDesc {
  std::string fileName;       // empty when embedded
  std::vector<uint8_t> png;   // empty when given by file name
  int width = 0, height = 0;  // pixels
  int framesX = 1, framesY = 1;
  bool operator==(const fxImageDesc&) const = default;
};

// Particles of one look and motion.
struct fxTypeDesc {
  std::string name;
  int maxParticles = 100;
  float emissionFactor = 1.0f;             // share of the emitter's rate and bursts
  float lifeMin = 1.0f, lifeMax = 1.0f;    // seconds
  float speedMin = 0.0f, speedMax = 0.0f;  // pixels per second
  float direction = 90.0f;                 // degrees: 0 right, 90 up on the screen
  float spread = 0.0f;                     // full width of the cone, degrees
  float gravityX = 0.0f, gravityY = 0.0f;  // pixels per second², y down
  float drag = 0.0f;                       // velocity lost per second, as exp(-drag · t)
  float angleMin = 0.0f, angleMax = 0.0f;  // starting rotation, degrees
  float spinMin = 0.0f, spinMax = 0.0f;    // degrees per second
  bool alignToMotion = false;              // rotation follows the direction of motion
  std::vector<fxKey> size{{0.0f, 16.0f}};  // pixels over the life
  float sizeRandom = 0.0f;                 // each particle's size times 1 ± this
  std::vector<fxColourKey> colour{{0.0f, 0xFFFFFF}};
  std::vector<fxKey> alpha{{0.0f, 1.0f}};  // 0..1 over the life
  int image = 0;                           // index into the effect's images
  fxFrameMode frameMode = fxFrameMode::Fixed;
  int frame = 0;           // fixed frame, or the first frame of an animation
  float frameRate = 0.0f;  // animated: frames per second, 0 once over the life
  fxBlend blend = fxBlend::Alpha;
  bool operator==(const fxTypeDesc&) const = default;
};

struct fxBurst {
  float time = 0.0f;  // seconds into the emitter's timeline
  int count = 1;
  bool operator==(const fxBurst&) const = default;
};

// An emitter: a timeline of emission from a shape, and its particle types.
struct fxEmitterDesc {
  std::string name;
  float duration = 1.0f;  // seconds of one pass of the timeline
  bool loop = false;
  fxShape shape = fxShape::Point;
  // Line: length; circle: radius; ring: outer and inner radius; rectangle:
  // width and height. Values a shape does not use are 0.
  float shapeA = 0.0f, shapeB = 0.0f;
  std::vector<fxKey> rate{{0.0f, 0.0f}};  // particles per second over the timeline
  std::vector<fxBurst> bursts;
  std::vector<fxTypeDesc> types;
  bool operator==(const fxEmitterDesc&) const = default;
};

struct fxEffectDesc {
  std::vector<fxImageDesc> images;
  std::vector<fxEmitterDesc> emitters;
  bool operator==(const fxEffectDesc&) const = default;
};
