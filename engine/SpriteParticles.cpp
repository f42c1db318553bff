/*
 * Simulates one emitter's particles in a fixed array and draws them with a single borrowed sprite.
 * Update advances the emission clock, moves the live particles and only then emits, so a newborn
 * is first moved on the following update. The live particles fill slots 0 to aliveCount - 1, which
 * moving, emitting and drawing all rely on. The previous and current emitter locations span the
 * path along which new particles are scattered.
 */
#include "engine/SpriteParticles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"

namespace {

// These marks share the age field with the running time, which is 0 or more; they are assigned
// exactly, so comparing with == holds.
constexpr float STOPPED = -2.0f;
constexpr float ENDLESS = -1.0f;
constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;

}  // namespace

engSpriteParticles::engSpriteParticles(const char* fileName, engQuadSprite* sprite) {
  m_Engine = GetEngineInterface(ENGINE_VERSION);
  uint32_t size = 0;
  if (void* data = m_Engine->Resource_Load(fileName, &size)) {
    // Parsed into a local, so a refused file leaves info at its defaults.
    engSpriteParticlesInfo read;
    if (!ReadSpriteParticlesInfo(data, size, &read)) {
      m_Engine->PostError("Particle system %s has incorrect format.", fileName);
    } else if (std::max(read.particleLifeMin, read.particleLifeMax) <= 0.0f) {
      // Particles that never live would divide their deltas by zero.
      m_Engine->PostError("Particle system %s has no particle life.", fileName);
    } else {
      info = read;
      m_Loaded = true;
    }
    m_Engine->Resource_Free(data);
  }
  // Set after the parameters are copied, because that copy carries a null sprite.
  info.sprite = sprite;
}

engSpriteParticles::~engSpriteParticles() { m_Engine->Interface_Release(); }

void engSpriteParticles::Fire() { age = info.lifetime == -1.0f ? ENDLESS : 0.0f; }

void engSpriteParticles::Stop(bool kill) {
  age = STOPPED;
  if (kill) {
    aliveCount = 0;
    boundingBox.Clear();
  }
}

void engSpriteParticles::MoveTo(float x, float y, bool moveParticles) {
  // The pending path is shifted along with the particles, so its length stays the same and the
  // jump itself gets no new particles.
  if (moveParticles) {
    const engVector shift(x - locationX, y - locationY);
    for (int k = 0; k < aliveCount; ++k) particles[k].location = particles[k].location + shift;
    prevX += shift.x;
    prevY += shift.y;
  } else if (age == STOPPED) {
    // A stopped emitter leaves no path behind: after the next Fire, particles start at the new
    // place instead of along the way there.
    prevX = x;
    prevY = y;
  } else {
    prevX = locationX;
    prevY = locationY;
  }
  locationX = x;
  locationY = y;
}

void engSpriteParticles::Update(float delta) {
  if (!m_Loaded) return;
  if (age >= 0.0f) {
    age += delta;
    // Reaching the lifetime stops emission before Emit runs, so the final step creates nothing,
    // and neither does a lifetime of 0.
    if (age >= info.lifetime) age = STOPPED;
  }
  // Cleared before both passes, since MoveParticles and Emit each add their points to the same
  // box.
  if (trackBoundingBox) boundingBox.Clear();
  MoveParticles(delta);
  if (age != STOPPED) Emit(delta);
}

void engSpriteParticles::MoveParticles(float delta) {
  const engVector emitter(locationX, locationY);
  for (int k = 0; k < aliveCount;) {
    engSpriteParticle& p = particles[k];
    p.age += delta;
    if (p.age >= p.terminalAge) {
      // The last live particle takes the slot and is processed next.
      p = particles[aliveCount - 1];
      --aliveCount;
      // k stays put, because the particle just moved into this slot has not been advanced yet.
      continue;
    }
    engVector d = p.location - emitter;
    d.Normalize();
    const engVector radial = d * p.radialAccel;
    // The radial direction turned a quarter: (1, 0) becomes (0, 1).
    const engVector tangential = engVector(-d.y, d.x) * p.tangentialAccel;
    // Velocity changes before location, so this step's acceleration already affects this step's
    // movement.
    p.velocity = p.velocity + (radial + tangential) * delta;
    p.velocity.y += p.gravity * delta;
    p.location = p.location + p.velocity * delta;
    p.spin += p.spinDelta * delta;
    p.size += p.sizeDelta * delta;
    p.colour.r += p.colourDelta.r * delta;
    p.colour.g += p.colourDelta.g * delta;
    p.colour.b += p.colourDelta.b * delta;
    p.colour.a += p.colourDelta.a * delta;
    if (trackBoundingBox) boundingBox.AddPoint(p.location.x, p.location.y);
    ++k;
  }
}

void engSpriteParticles::Emit(float delta) {
  // The fraction of a particle left over is carried to the next update: 10 per second over 0.25 s
  // needs 2.5, so 2 are made and 0.5 is kept. Without it, a low rate at short steps would never
  // emit.
  const float needed = static_cast<float>(info.emission) * delta + emissionResidue;
  const float whole = std::trunc(needed);
  // The whole part is subtracted even when the slots are full, so no backlog bursts out later.
  emissionResidue = needed - whole;
  // No more than the slots can hold is ever created; the rest is dropped.
  const int count = whole >= MAX_PARTICLES ? MAX_PARTICLES : std::max(static_cast<int>(whole), 0);
  for (int k = 0; k < count && aliveCount < MAX_PARTICLES; ++k) {
    engSpriteParticle& p = particles[aliveCount];
    p = NewParticle();
    if (trackBoundingBox) boundingBox.AddPoint(p.location.x, p.location.y);
    ++aliveCount;
  }
  // The path is used up; unless MoveTo is called, later particles start at the emitter itself.
  prevX = locationX;
  prevY = locationY;
}

engSpriteParticle engSpriteParticles::NewParticle() {
  auto random = [this](float a, float b) { return m_Engine->Random_FloatInRange(a, b); };
  const engVector prev(prevX, prevY), location(locationX, locationY);
  engSpriteParticle p;
  p.age = 0.0f;
  p.terminalAge = random(info.particleLifeMin, info.particleLifeMax);

  // A random point on the path, then up to 2 units of jitter on each axis, so a fast emitter
  // leaves a trail and not clumps.
  p.location = prev + (location - prev) * random(0.0f, 1.0f);
  p.location.x += random(-2.0f, 2.0f);
  p.location.y += random(-2.0f, 2.0f);

  // With direction and spread 0 the angle is -pi/2, giving velocity (0, -1) times the speed. The
  // spread is centred on the direction: a spread of 1 varies it by -0.5 to 0.5.
  float angle = info.direction - HALF_PI + random(0.0f, info.spread) - info.spread / 2.0f;
  // The added quarter turn cancels the one subtracted above, so direction is then measured from
  // the line running back to the previous location.
  if (info.relative) angle += (prev - location).Angle() + HALF_PI;
  p.velocity = engVector(std::cos(angle), std::sin(angle)) * random(info.speedMin, info.speedMax);

  p.gravity = random(info.gravityMin, info.gravityMax);
  p.radialAccel = random(info.radialAccelMin, info.radialAccelMax);
  p.tangentialAccel = random(info.tangentialAccelMin, info.tangentialAccelMax);

  const engColorF& c0 = info.colourStart;
  const engColorF& c1 = info.colourEnd;
  // The variation sets how far from start towards end the first value may lie: start 1, end 3 and
  // variation 0.5 draw from 1 to 2, while variation 0 gives the start value.
  p.size = random(info.sizeStart, info.sizeStart + (info.sizeEnd - info.sizeStart) * info.sizeVar);
  p.spin = random(info.spinStart, info.spinStart + (info.spinEnd - info.spinStart) * info.spinVar);
  p.colour.r = random(c0.r, c0.r + (c1.r - c0.r) * info.colourVar);
  p.colour.g = random(c0.g, c0.g + (c1.g - c0.g) * info.colourVar);
  p.colour.b = random(c0.b, c0.b + (c1.b - c0.b) * info.colourVar);
  p.colour.a = random(c0.a, c0.a + (c1.a - c0.a) * info.alphaVar);

  // A particle drawn without a life dies on its first update; its deltas
  // are never applied and stay 0.
  if (p.terminalAge > 0.0f) {
    const float t = p.terminalAge;
    // Rates run from the drawn value, not from the nominal start, so each particle reaches the end
    // value at its own terminal age: size 2 going to 3 over 4 s grows by 0.25 per second.
    p.sizeDelta = (info.sizeEnd - p.size) / t;
    p.spinDelta = (info.spinEnd - p.spin) / t;
    p.colourDelta = {(c1.r - p.colour.r) / t, (c1.g - p.colour.g) / t, (c1.b - p.colour.b) / t,
                     (c1.a - p.colour.a) / t};
  }
  return p;
}

void engSpriteParticles::Render(const int* alpha) {
  engQuadSprite* sprite = info.sprite;
  if (!m_Loaded || !sprite) return;
  // The sprite may be used elsewhere, so its colour, taken from the first vertex, is put back
  // after the loop.
  const uint32_t own = sprite->quad.v[0].colour;
  for (int k = 0; k < aliveCount; ++k) {
    const engSpriteParticle& p = particles[k];
    uint32_t colour;
    // A negative starting red means the sprite's own RGB is kept and only the particle's alpha is
    // applied.
    if (info.colourStart.r < 0.0f) {
      colour = (own & 0x00FFFFFF) | ChannelToByte(p.colour.a) << 24;
    } else {
      colour = ColorToArgb(p.colour.r, p.colour.g, p.colour.b, p.colour.a);
    }
    if (alpha) colour = (colour & 0x00FFFFFF) | (static_cast<uint32_t>(*alpha) & 0xFF) << 24;
    sprite->SetColor(colour);
    sprite->RenderTransformed(p.location.x * scale + translationX,
                              p.location.y * scale + translationY, p.spin * p.age, p.size * scale,
                              0.0f);
  }
  sprite->SetColor(own);
}
