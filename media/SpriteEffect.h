// A small animation of one engine sprite that its owner keeps, advances every
// frame, draws and drops once it is finished: the base of the sprite effects
// (winking, scaling, the found object's grow-and-fly, the inventory flight).
#pragma once

#include <cstdint>
#include <string>

#include "engine/Vector.h"

class engQuadSprite;

// Where and how an effect drew its sprite.
struct SpriteEffectDraw {
  float x = 0.0f, y = 0.0f;
  float rotation = 0.0f;
  uint32_t colour = 0;  // filled by the base drawing only
};

class CSpriteEffect {
 public:
  explicit CSpriteEffect(engQuadSprite* sprite = nullptr) : sprite(sprite) {}
  // Name, flags, point and sprite.
  CSpriteEffect(const CSpriteEffect&) = default;
  CSpriteEffect& operator=(const CSpriteEffect&) = default;
  virtual ~CSpriteEffect() = default;

  virtual void Update(float dt);
  // Base drawing: lowers the sprite's alpha to trunc(alpha) when it is above
  // (the lowered alpha stays on the sprite), then draws it in the view at
  // (x, y) with the rotation and scale. out, when given, receives what was
  // drawn.
  virtual void Render(float x, float y, float rotation, SpriteEffectDraw* out, float scale,
                      float alpha);
  virtual bool IsFinished() const;
  // Frees what the effect holds besides itself.
  virtual void Release();

  std::string name;  // the owner's name for the effect
  // Set and read by the owner; a scale-fade effect keeps its position in the point.
  uint8_t ownerFlags[2] = {1, 0};
  engVector point;
  engQuadSprite* sprite = nullptr;  // not owned; may be null
};
