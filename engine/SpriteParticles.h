// The engine's small particle system: one emitter spawning up to 500
// particles drawn with one quad sprite, each moving under gravity, radial and
// tangential acceleration while it spins, scales and changes colour.
#pragma once

#include <array>

#include "engine/BoundsRect.h"
#include "engine/SpriteParticlesInfo.h"
#include "engine/Vector.h"

class Engine_Impl;

struct engSpriteParticle {
  engVector location;
  engVector velocity;
  float gravity = 0.0f;
  float radialAccel = 0.0f;
  float tangentialAccel = 0.0f;
  float spin = 0.0f, spinDelta = 0.0f;
  float size = 0.0f, sizeDelta = 0.0f;
  engColorF colour, colourDelta;
  float age = 0.0f, terminalAge = 0.0f;
};

constexpr int MAX_PARTICLES = 500;

class engSpriteParticles {
 public:
  // Reads the parameters from the particle file; a short file, or one whose
  // particles never live, is refused with a logged error. The sprite is not
  // owned.
  engSpriteParticles(const char* fileName, engQuadSprite* sprite);
  ~engSpriteParticles();
  engSpriteParticles(const engSpriteParticles&) = delete;
  engSpriteParticles& operator=(const engSpriteParticles&) = delete;

  // False when the particle file could not be read or was refused; such a
  // system has no parameters and its Update and Render do nothing.
  bool IsLoaded() const { return m_Loaded; }

  // (Re)starts emission for the lifetime; live particles carry on.
  void Fire();
  // Ends emission; with kill the live particles go too.
  void Stop(bool kill = false);
  // With moveParticles the live particles follow the emitter; without, the
  // next emission spreads new particles along the path.
  void MoveTo(float x, float y, bool moveParticles = false);
  void Update(float delta);
  // A given alpha (0..255) replaces every particle's own.
  void Render(const int* alpha = nullptr);

  engSpriteParticlesInfo info;  // callers may change fields directly
  float age = -2.0f;            // -2 stopped, -1 emitting without end, else since Fire
  float emissionResidue = 0.0f;
  float prevX = 0.0f, prevY = 0.0f;
  float locationX = 0.0f, locationY = 0.0f;
  float translationX = 0.0f, translationY = 0.0f;  // added when drawing
  float scale = 1.0f;                              // multiplies positions and sizes when drawing
  int aliveCount = 0;                              // the live particles fill the first slots
  engBoundsRect boundingBox;
  bool trackBoundingBox = false;
  std::array<engSpriteParticle, MAX_PARTICLES> particles{};

 private:
  void MoveParticles(float delta);
  void Emit(float delta);
  engSpriteParticle NewParticle();

  Engine_Impl* m_Engine = nullptr;
  bool m_Loaded = false;
};
