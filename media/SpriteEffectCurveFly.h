// A found object flying into the inventory: an arc, then a straight flight
// that speeds up and shrinks the sprite to the inventory cell size, then a
// cross-fade into the object's inventory icon at its cell. A particle trail
// follows it for its first three seconds and is then left to die out in
// the particle manager's group 1.
#pragma once

#include <string>

#include "engine/Vector.h"
#include "media/SpriteEffect.h"

class IInventoryCells;

class CSpriteEffectCurveFly : public CSpriteEffect {
 public:
  // Phases.
  static constexpr int kFinished = 0;
  static constexpr int kArc = 1;
  static constexpr int kStraight = 2;
  static constexpr int kIcon = 3;

  // start is a world position, target a screen position. The trail is a new
  // started emitter of trailParticle (-1 when it cannot be made). Without
  // the icon rule of "first_inventory_kill" met by the current player, the
  // icon phase is skipped. Starts the arc.
  CSpriteEffectCurveFly(engQuadSprite* sprite, const engVector& start, const engVector& target,
                        float arcRadius, const std::string& trailParticle);
  // Retires the trail into group 1.
  ~CSpriteEffectCurveFly() override;
  CSpriteEffectCurveFly(const CSpriteEffectCurveFly&) = delete;
  CSpriteEffectCurveFly& operator=(const CSpriteEffectCurveFly&) = delete;

  void Update(float dt) override;
  // Draws the sprite, its trail and, while cross-fading, the icon at its
  // cell. The arguments are not used.
  void Render(float x, float y, float rotation, SpriteEffectDraw* out, float scale,
              float alpha) override;
  bool IsFinished() const override { return phase == kFinished; }

  // A world position; not mapped.
  virtual void SetTarget(const engVector& target);
  // Radians per second along the arc; x 100 pixels per second once straight.
  virtual void SetSpeed(float speed);
  // The inventory cell to cross-fade into; fade makes the flight fade out
  // instead and end on arrival.
  virtual void SetInventoryCell(int cell, bool fade);
  virtual void SetPhase(int phase);

  engVector position;  // world
  engVector target;    // world
  float arcRadius = 0.0f;
  float speed = 5.0f;
  int phase = kFinished;
  bool fade = false;
  int inventoryCell = -1;
  float alpha = 255.0f;
  int trail = -1;
  float trailTime = 3.0f;  // seconds until the trail is retired
  engQuadSprite* iconSprite = nullptr;
  IInventoryCells* inventoryWidget = nullptr;
  bool bendLeft = false;
  engVector arcCentre;
  float arcAngle = 0.0f;
  float arcTurned = 0.0f;  // radians of arc flown; one full turn ends the arc
  engVector previousPosition;
  float endAngle = 0.0f;
  engVector flightDirection;  // unit vector
  bool noIcon = false;
  bool scaleToCell = false;
  float scale = 1.0f;
  float targetScale = 1.0f;
  float startDistance = 0.0f;
};
