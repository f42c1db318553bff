// The particle hint of a game: a stream of sparks ("Get_Hint_Move") flies
// from a start point to a target; once the sparks have passed it, a glow
// ("Get_Hint") plays at the target while the stream fades; when the glow has
// ended the hint posts game event 2 on channel 1 and rests.
#pragma once

#include "engine/Vector.h"

class CBaseGame;
class CWorldObject;
struct fxParticle;

// How the hint reaches the particles of its stream: the particle layer's
// walk by default (SetParticleWalk(nullptr)); tests script their own.
class IParticleWalk {
 public:
  virtual ~IParticleWalk() = default;
  virtual int TypeCount(int emitter) = 0;
  [[nodiscard]] virtual bool Lock(int emitter, int type) = 0;
  // Null after the last particle.
  virtual const fxParticle* Next() = 0;
  // Moves the particle taken last.
  virtual void Move(float x, float y) = 0;
  virtual void Unlock() = 0;
};

class CParticleHint {
 public:
  // States: 0 idle, 1 the stream flies, 2 the glow plays, 3 both while the
  // stream fades.
  enum { kIdle = 0, kFlying = 1, kTarget = 2, kArrived = 3 };
  static constexpr int kFadedOutEvent = 2;  // channel 1, sender the hint

  explicit CParticleHint(CBaseGame* owner) : owner(owner) {}
  virtual ~CParticleHint() = default;
  CParticleHint(const CParticleHint&) = delete;
  CParticleHint& operator=(const CParticleHint&) = delete;

  virtual void CreateEmitters();
  // The owner calls it before deleting the hint.
  virtual void FreeEmitters();
  virtual void Update(float dt);
  virtual void Render();
  // position := start plus the view offset (when given), then the direction
  // towards the target; a start on the target leaves direction (0, 0) and
  // angle 0.
  virtual void SetPath(const float* target, const float* start);
  // Aims at the centre of the object's picture, shifted by its state's
  // hint_delta.
  virtual void SetTarget(CWorldObject* object, const float* start);
  virtual CWorldObject* GetTargetObject() { return target_object; }
  virtual void SetState(int s);
  virtual int GetState() { return state; }
  virtual engVector GetPosition() { return target_pos; }
  // Fades whatever is shown within one second; the state stays. Returns it.
  virtual int StartFadeOut();
  virtual void UpdateFlight(float dt);
  virtual void UpdateTargetEffect(float dt);

  // The walk every hint uses; null restores the particle layer's.
  static void SetParticleWalk(IParticleWalk* walk);

  CBaseGame* owner = nullptr;
  int target_emitter = -1;  // "Get_Hint"
  int stream_emitter = -1;  // "Get_Hint_Move"
  float stream_fade_speed = 300.0f;
  int state = kIdle;
  float alpha = 255.0f;
  CWorldObject* target_object = nullptr;
  engVector position;
  engVector target_pos;
  float direction_angle = 0.0f;  // degrees, 0 to 180
  engVector direction;
  bool passed_x = true, passed_y = true;
  bool fading = false;
  float fade_rate = 100.0f;
};
