// One running emitter of a loaded effect: its timeline, emission and
// particles. Emitters of one effect share the description and the image
// placements; each has its own particles and random stream.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/particles/AtlasPacker.h"
#include "platform/particles/Device.h"
#include "platform/particles/EffectDesc.h"
#include "platform/particles/Random.h"

// Emitter states as the program sees them.
enum : int { FX_STOPPED = 0, FX_PLAYING = 1, FX_INTERRUPTED = 2 };

// Where an image of an effect sits: atlas index (-1 while not packed) and
// rectangle in texels.
struct fxImagePlacement {
  int atlas = -1;
  fxRect rect;
};

// A loaded effect file, shared by its emitters and their duplicates.
struct fxEffectData {
  fxEffectDesc desc;
  std::vector<fxImagePlacement> placements;  // one per image
};

struct fxParticle {
  float x = 0.0f, y = 0.0f;    // screen position
  float vx = 0.0f, vy = 0.0f;  // pixels per second
  float age = 0.0f, life = 1.0f;
  float angle = 0.0f, spin = 0.0f;  // degrees, degrees per second
  float size = 1.0f;                // random size factor times the scale at birth
  float scale = 1.0f;               // the emitter's scale at birth (gravity)
  int frame = 0;
};

class fxEmitter {
 public:
  fxEmitter(std::shared_ptr<fxEffectData> effect, int index, uint32_t seed, bool interpolation,
            bool loop);

  // A stopped copy with the same settings and place, no particles and a
  // random stream of its own.
  std::unique_ptr<fxEmitter> Duplicate(uint32_t seed) const;

  int State() const { return m_State; }
  // 1 (re)starts the timeline and keeps living particles; 2 ends emission
  // of a playing emitter; 0 stops and removes every particle.
  void SetState(int state);
  // Advances by milliseconds. False once the emitter has ended (state 0):
  // interrupted or past a timeline that does not loop, with no particle left.
  bool Update(float milliseconds);

  float X() const { return m_X; }
  float Y() const { return m_Y; }
  // Every particle moves along with the emitter.
  void MoveWithParticles(float x, float y);
  // Particles stay; those born in the next update spread along the path.
  void MoveWithTail(float x, float y);
  void SetDirection(float degrees) { m_Direction = degrees; }
  float Direction() const { return m_Direction; }
  void SetScale(float scale) { m_Scale = scale; }
  float Scale() const { return m_Scale; }
  void SetLoop(bool loop) { m_Loop = loop; }
  bool Loop() const { return m_Loop; }

  int TypeCount() const { return int(m_Types.size()); }
  // Living particles of a type, oldest first.
  std::vector<fxParticle>& Particles(int type) { return m_Types[size_t(type)].particles; }
  size_t ParticleCount() const;
  const fxEffectData& Effect() const { return *m_Effect; }
  int Index() const { return m_Index; }

  // Draws every particle through the atlas of its image, type after type and
  // oldest first, shifted by (dx, dy).
  void Render(const std::vector<std::unique_ptr<fxAtlas>>& atlases, const int* alphaLimit, float dx,
              float dy) const;

 private:
  struct TypeState {
    std::vector<fxParticle> particles;
    double carry = 0.0;  // emission owed but not yet a whole particle
  };

  const fxEmitterDesc& Desc() const { return m_Effect->desc.emitters[size_t(m_Index)]; }
  void RestartTimeline();
  void AdvanceParticles(float seconds);
  void Emit(double milliseconds);
  // Emission of the timeline span [from, to) (ms), which starts offset ms
  // into an update of step ms.
  void EmitSpan(double from, double to, double offset, double step);
  void Spawn(size_t type, double bornAt, double step);

  std::shared_ptr<fxEffectData> m_Effect;
  int m_Index = 0;
  fxRandom m_Random;
  bool m_Interpolation = true;
  bool m_Loop = false;
  int m_State = FX_STOPPED;
  bool m_Emitting = false;
  double m_Time = 0.0;  // ms into the current pass of the timeline
  size_t m_NextBurst = 0;
  float m_X = 0.0f, m_Y = 0.0f;
  float m_TailX = 0.0f, m_TailY = 0.0f;  // start of the path since the last update
  bool m_Tail = false;
  float m_Direction = 0.0f;
  float m_Scale = 1.0f;
  std::vector<TypeState> m_Types;
};
