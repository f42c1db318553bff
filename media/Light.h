// A glowing sprite placed in a scene (a lamp, a window, a candle) that shines
// steadily or flickers in short random bursts. Made by the light manager and
// owned by its creator.
#pragma once

#include <cstdint>

#include "engine/Vector.h"
#include "xml/LightDesc.h"

class CLightManager;
class engQuadSprite;

class CLight {
 public:
  // Flicker states.
  static constexpr int kRising = 0;
  static constexpr int kFalling = 1;
  static constexpr int kHolding = 2;

  // The description and manager must outlive the light; the first pause is
  // drawn between "Param1" and "Param2".
  CLight(const TLightDesc* description, CLightManager* manager, engQuadSprite* sprite,
         const engVector& position);
  // Leaves the manager's list of lights.
  ~CLight();
  CLight(const CLight&) = delete;
  CLight& operator=(const CLight&) = delete;

  // One flicker step for a flickering light ("Ability" 0); nothing otherwise.
  void Update(float dt);
  // The sprite in the light's colour, then "Emission" additive glow passes at
  // the level as alpha (0 while the level is 15 or less). Nothing without a
  // description or sprite.
  void Render();

  // One flicker step: the pause runs down, then a burst of 1 to 3 flashes
  // rises to "MaxLightDensity", holds 0.1 to 0.3 s and falls, to 50 below
  // the peak between flashes and to 0 after the last. The colour takes the
  // level as alpha and the manager's brightest level rises to it.
  void FlickerStep(float dt);

  const TLightDesc* description = nullptr;
  float x = 0.0f, y = 0.0f;
  uint32_t colour = 0xFFFFFFFFu;
  engQuadSprite* sprite = nullptr;  // owned by the manager's resource set
  float pause = 0.0f;               // seconds until the next burst
  float level = 0.0f;
  int flashes = 0;                           // left in the current burst
  float riseSpeed = 0.0f, fallSpeed = 0.0f;  // levels per second
  int state = kRising;
  float hold = 0.0f;  // seconds left at the peak

 private:
  friend class CLightManager;
  CLightManager* m_Manager;  // null once the manager has gone
};
