/*
 * Scatters copies of a few images over an area and keeps them drifting, turning and fading in.
 * Setup turns the images into sprites and ends in Scatter, which keeps the description and gravity
 * that Update works with. Positions are stored in world units but the area is in screen units, so
 * the view scale is divided out on storing and multiplied in for the edge tests. Scatter and
 * Update take their random numbers from the engine, which must exist by then.
 */
#include "media/WindEffect.h"

#include <numbers>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ServiceTrace.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "media/ColourAlpha.h"

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The frame rate at which a particle's drift and sway are given per frame.
constexpr float kReferenceRate = 60.0f;
// How far below the area bottom a falling particle goes before it re-enters.
constexpr float kExitMargin = 20.0f;

struct Area {
  float left, top, right, bottom;
};

// The effect's area in screen units: the whole world of the view, or "rect".
Area AreaOf(const TWindStruct& description) {
  if (description.nostandart)
    return {static_cast<float>(description.rect.left), static_cast<float>(description.rect.top),
            static_cast<float>(description.rect.right),
            static_cast<float>(description.rect.bottom)};
  return {0.0f, 0.0f, g_ViewTransform.boundX, g_ViewTransform.boundY};
}

float RandomIn(float low, float high) { return g_Engine->Random_FloatInRange(low, high); }

}  // namespace

CWindEffect::~CWindEffect() {
  TraceService("wind", EServiceCall::Released);
  Clear();
}

void CWindEffect::Setup(const TWindStruct& setup) {
  for (const std::string& path : setup.Sprites) {
    uint32_t size = 0;
    void* data = m_Files.read(path.c_str(), &size);
    if (!data) {
      if (g_Engine) g_Engine->System_LogRefusal("Wind image %s refused: missing", path.c_str());
      continue;
    }
    gfxImageInfo info;
    const engTextureHandle texture = LoadTextureFromMemory(data, size, &info);
    // Freed ahead of the test, so that a refused image gives its buffer back too.
    m_Files.free(data);
    if (!texture) {
      if (g_Engine)
        g_Engine->System_LogRefusal("Wind image %s refused: not an image", path.c_str());
      continue;
    }
    sprites.push_back(std::make_unique<engQuadSprite>(
        texture, 0.0f, 0.0f, static_cast<float>(info.width), static_cast<float>(info.height)));
  }
  Scatter(setup);
}

void CWindEffect::Scatter(const TWindStruct& setup) {
  particles.clear();
  gravity = setup.gravity;
  description = setup;
  const Area area = AreaOf(setup);
  const float scale = g_ViewTransform.scale;
  for (const auto& sprite : sprites) {
    for (int i = 0; i < setup.density; ++i) {
      TWindParticle p;
      p.swayDirection = g_Engine->Random_IntInRange(0, 1) != 0;
      float y = 0.0f;
      // With the whole world as the area and boundY 768, falling particles start between -768 and
      // 0 and so come in one after another; rising ones start between 768 and 1536.
      if (gravity.y >= 0.0f)
        y = setup.nostandart ? RandomIn(area.top, area.bottom) : RandomIn(-area.bottom, area.top);
      else
        y = RandomIn(area.bottom, 2.0f * area.bottom);
      const float x = RandomIn(area.left, area.right);
      p.x = x / scale;
      p.y = y / scale;
      p.sprite = sprite.get();
      particles.push_back(p);
    }
  }
}

void CWindEffect::Update(float) {
  TraceService("wind", EServiceCall::Updated);
  const float scale = g_ViewTransform.scale;
  const Area area = AreaOf(description);
  // At 30 frames a second this gives 2, so a gravity of 0.5 aims 1 unit lower.
  const float frames = g_Engine->Timer_GetFrameDelta() * kReferenceRate;
  for (TWindParticle& p : particles) {
    const float sway = RandomIn(-0.05f, 0.05f);
    engVector at(p.x, p.y);
    engVector aim(p.x + sway * frames, p.y + gravity.y * frames);
    MovePointTowards(&at, &aim, RandomIn(5.0f, 16.0f));
    p.x = at.x;
    p.y = at.y;

    const float screenY = p.y * scale;
    float maxAlpha = description.max_alpha;
    MoveTowards(&p.alpha, &maxAlpha, 80.0f);

    // In a rect the particle comes back within 20 units of the top edge, where it can be in sight,
    // so its alpha starts again from 0; otherwise it comes back above the view and keeps its
    // alpha.
    if (gravity.y > 0.0f && screenY >= area.bottom + kExitMargin) {
      float y = 0.0f;
      if (description.nostandart) {
        y = RandomIn(area.top + kExitMargin, area.top - kExitMargin);
        p.alpha = 0.0f;
      } else {
        y = RandomIn(-area.bottom, area.top);
      }
      p.y = y / scale;
    } else if (gravity.y < 0.0f && screenY <= 0.0f) {
      p.y = RandomIn(area.bottom, 2.0f * area.bottom) / scale;
    }

    float turnTo = p.swayDirection ? 10.0f : -10.0f;
    if (!MoveTowards(&p.rotation, &turnTo, RandomIn(0.1f, 1.0f)))
      p.swayDirection = !p.swayDirection;
    // Holds the angle within one turn: 6.40 becomes about 0.12.
    if (p.rotation > kTwoPi) p.rotation -= kTwoPi;
    if (p.rotation < 0.0f) p.rotation += kTwoPi;
  }
}

void CWindEffect::Render() {
  TraceService("wind", EServiceCall::Drawn);
  for (const TWindParticle& p : particles) {
    if (!p.sprite) continue;
    // Particles share sprites, so each one's alpha goes with the draw call and is not set on the
    // sprite.
    const uint32_t colour = ColourWithAlpha(0xFFFFFFFFu, p.alpha);
    DrawSpriteInView(p.sprite, p.x, p.y, p.rotation, 1.0f, 1.0f, &colour);
  }
}

void CWindEffect::Clear() {
  // The handles live in the sprites, so the textures are freed before the sprites go. On empty
  // lists this does nothing, so the destructor may follow an earlier Clear.
  for (const auto& sprite : sprites)
    if (g_Engine && sprite->quad.tex) g_Engine->Texture_Free(sprite->quad.tex);
  particles.clear();
  sprites.clear();
}
