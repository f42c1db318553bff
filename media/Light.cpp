/*
 * Runs the flicker of a single light and draws its sprite with a glow. A step works through a
 * pause, then through flashes that rise, hold and fall, and turns the level into the sprite's
 * alpha and a report to the manager. Render only reads the result. A light that does not flicker
 * keeps its opaque white colour and a level of 0.
 */
#include "media/Light.h"

#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/LeadingNumber.h"
#include "engine/ServiceTrace.h"
#include "engine/ViewDrawing.h"
#include "media/ColourAlpha.h"
#include "media/LightManager.h"

namespace {

// The levels at which a glow shows.
constexpr float kGlowThreshold = 15.0f;

// A pause between bursts, from the description's texts read as C atof reads
// them in the "C" locale.
float DrawPause(const TLightDesc& description) {
  return g_Engine->Random_FloatInRange(LeadingFloat(description.Param1.c_str()),
                                       LeadingFloat(description.Param2.c_str()));
}

}  // namespace

CLight::CLight(const TLightDesc* description, CLightManager* manager, engQuadSprite* sprite,
               const engVector& position)
    : description(description), x(position.x), y(position.y), sprite(sprite), m_Manager(manager) {
  // The draw goes through g_Engine, so the engine must exist before a light with a description is
  // made.
  if (description) pause = DrawPause(*description);
}

CLight::~CLight() {
  if (m_Manager) m_Manager->Forget(this);
}

// CLightManager::UpdateAll takes the same step, so a listed light driven by both in one frame runs
// its pause down twice.
void CLight::Update(float dt) {
  if (description && description->Ability == 0) FlickerStep(dt);
}

void CLight::FlickerStep(float dt) {
  const float peak = static_cast<float>(description->MaxLightDensity);
  if (flashes == 0) {
    pause -= dt;
    if (!(pause > 0.0f)) {
      // The pause runs down again once the burst is over.
      pause = DrawPause(*description);
      level = 0.0f;
      riseSpeed = g_Engine->Random_FloatInRange(1700.0f, 2000.0f);
      fallSpeed = 300.0f;
      // A count above 0 keeps the following steps out of the pause branch, so the new pause stays
      // untouched until the last flash is over.
      flashes = g_Engine->Random_IntInRange(1, 3);
      state = kRising;
    }
  } else if (state == kRising) {
    if (!MoveTowardsValue(&level, peak, riseSpeed)) {
      state = kHolding;
      hold = g_Engine->Random_FloatInRange(0.1f, 0.3f);
    }
  } else if (state == kHolding) {
    hold -= dt;
    if (!(hold > 0.0f)) state = kFalling;
  } else {
    const bool last = flashes == 1;
    // With a peak of 200 and three flashes the level falls to 150, 150 and then 0; a peak below 50
    // gives 0 each time.
    const float floor = last ? 0.0f : std::max(peak - 50.0f, 0.0f);
    if (!MoveTowardsValue(&level, floor, last ? fallSpeed : riseSpeed)) {
      --flashes;
      state = kRising;
    }
  }
  // The alpha follows the level, so a flickering light is fully transparent during its pause.
  colour = ColourWithAlpha(0xFFFFFFFFu, level);
  if (m_Manager) m_Manager->RaiseBrightest(level);
}

void CLight::Render() {
  if (!description || !sprite) return;
  TraceService("lights", EServiceCall::Drawn);
  SpriteGlow glow;
  glow.passes = description->Emission;
  glow.alpha = level > kGlowThreshold ? static_cast<float>(ColourWithAlpha(0, level) >> 24) : 0.0f;
  glow.colour = 0xFFFFFFu;
  DrawSpriteEx(sprite, x, y, 0.0f, 1.0f, 1.0f, &colour, &glow);
}
