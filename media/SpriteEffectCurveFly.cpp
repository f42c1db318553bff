/*
 * Flies a sprite along part of a circle until its heading passes the direction of the target, then
 * straight to it, and ends there or cross-fades into an icon. SetPhase prepares a phase once, from
 * the position and target of that moment; Update advances it and calls SetPhase to go on, and
 * Render draws the result. The constructor enters the arc at once, so position, target and radius
 * have to be set before that call.
 */
#include "media/SpriteEffectCurveFly.h"

#include <cmath>
#include <numbers>

#include "app/player/ProfileManager.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "media/ColourAlpha.h"
#include "media/EffectAngles.h"
#include "media/InventoryFlight.h"
#include "media/ParticleManager.h"
#include "xml/GameParams.h"

namespace {

// The group of retired flight trails, which the in-game controller draws.
constexpr int kTrailGroup = 1;

}  // namespace

CSpriteEffectCurveFly::CSpriteEffectCurveFly(engQuadSprite* sprite, const engVector& start,
                                             const engVector& screenTarget, float arcRadius,
                                             const std::string& trailParticle)
    : CSpriteEffect(sprite),
      position(start),
      target(g_ViewTransform.ToWorld(screenTarget)),
      arcRadius(arcRadius) {
  inventoryWidget = FindInventoryWidget();
  trail = g_ParticleManager.Create(trailParticle.c_str());
  if (trail != -1) g_ParticleManager.Start(trail);
  // With this rule on, the icon is held back while the player's inventory_opened is 0; without a
  // profile it is allowed.
  if (g_GameParams.first_inventory_kill)
    if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
      noIcon = profile->options.inventory_opened == 0;
  SetPhase(kArc);
}

CSpriteEffectCurveFly::~CSpriteEffectCurveFly() {
  if (trail != -1) g_ParticleManager.Retire(trail, kTrailGroup);
  trail = -1;
}

// The end angle of the arc and the direction of the straight flight are not worked out again here,
// so a target changed during the straight flight does not turn the sprite toward it.
void CSpriteEffectCurveFly::SetTarget(const engVector& newTarget) { target = newTarget; }

void CSpriteEffectCurveFly::SetSpeed(float newSpeed) { speed = newSpeed; }

void CSpriteEffectCurveFly::SetInventoryCell(int cell, bool fadeOut) {
  inventoryCell = cell;
  fade = fadeOut;
}

void CSpriteEffectCurveFly::SetPhase(int newPhase) {
  phase = newPhase;
  switch (phase) {
    case kArc: {
      const float half = sprite ? sprite->width / 2.0f : 0.0f;
      // Bends right only when the target lies more than one sprite width to the right: with width
      // 40 and x 100, a target at 150 does (120 < 130), one at 130 does not. Centre and angle are
      // chosen so that the circle passes through the start, and the first step makes no jump.
      bendLeft = !(position.x + half < target.x - half);
      if (bendLeft) {
        arcCentre = engVector(position.x - arcRadius, position.y);
        arcAngle = 0.0f;
      } else {
        arcCentre = engVector(position.x + arcRadius, position.y);
        arcAngle = std::numbers::pi_v<float>;
      }
      endAngle = AngleBetweenVectors(engVector(0.0f, -1.0f), target - position);
      arcTurned = 0.0f;
      break;
    }
    case kStraight: {
      // From radians to pixels per second: 5 becomes 500. Entering this phase twice would multiply
      // twice.
      speed *= 100.0f;
      flightDirection = target - position;
      NormalizeVector2(&flightDirection);
      startDistance = (target - position).Length();
      if (inventoryWidget && sprite) {
        scaleToCell = true;
        // The longer side is fitted to the cell: a sprite of 200 x 100 and a segment width of 50
        // give a scale of 0.25.
        const int iw = static_cast<int>(sprite->width), ih = static_cast<int>(sprite->height);
        // A sprite without size keeps its own.
        if (iw > ih)
          targetScale = inventoryWidget->GetSegmentWidth() / static_cast<float>(iw);
        else if (ih > 0)
          targetScale = inventoryWidget->GetSegmentHeight() / static_cast<float>(ih);
      }
      break;
    }
    case kIcon:
      // Looks the icon up by the effect's name, so the owner has to set the name before the flight
      // arrives.
      iconSprite = FindInventoryIcon(name);
      if (!iconSprite) SetPhase(kFinished);
      break;
    default:
      break;
  }
}

void CSpriteEffectCurveFly::Update(float dt) {
  if (trail != -1) {
    trailTime -= dt;
    if (trailTime <= 0.0f) {
      g_ParticleManager.Retire(trail, kTrailGroup);
      trail = -1;
    } else {
      g_ParticleManager.UpdateEmitter(dt, trail);
    }
  }

  switch (phase) {
    case kArc: {
      previousPosition = position;
      position = arcCentre + engVector(std::cos(arcAngle), std::sin(arcAngle)) * arcRadius;
      const engVector d = position - previousPosition;
      if (d.x != 0.0f && d.y != 0.0f) {
        const float a = AngleBetweenVectors(engVector(0.0f, -1.0f), d);
        if ((bendLeft && a > endAngle) || (!bendLeft && a < endAngle)) {
          SetPhase(kStraight);
          return;
        }
      }
      // A heading close to the wrap at 2π can step past the end angle; a full
      // turn without reaching it leaves the arc rather than circling for ever.
      if (arcTurned >= 2.0f * std::numbers::pi_v<float>) {
        SetPhase(kStraight);
        return;
      }
      arcAngle += bendLeft ? -speed * dt : speed * dt;
      arcTurned += std::abs(speed * dt);
      NormalizeAngle(arcAngle);
      break;
    }
    case kStraight: {
      const float dist = (target - position).Length();
      // A flight that starts on its target has no way to go: it has arrived.
      const float pct = startDistance > 0.0f ? dist / startDistance * 100.0f : 0.0f;
      // pct is the share of the way left, so the speed grows toward 2.5 times: from 500 to 875
      // half way and 1250 at the end. The scale follows the same share: a target scale of 0.25
      // gives 0.625 half way.
      const float velocity = speed + (100.0f - pct) * (2.5f * speed - speed) / 100.0f;
      position = position + flightDirection * (velocity * dt);
      if (scaleToCell) scale = 1.0f - (100.0f - pct) * (1.0f - targetScale) / 100.0f;
      if (fade) alpha = pct * 2.55f;
      // An axis has arrived once the position reaches or passes the target along the flight
      // direction; it is then held there while the other axis catches up.
      const bool xArrived = (flightDirection.x <= 0.0f && target.x >= position.x) ||
                            (flightDirection.x > 0.0f && target.x <= position.x);
      const bool yArrived = (flightDirection.y <= 0.0f && target.y >= position.y) ||
                            (flightDirection.y > 0.0f && target.y <= position.y);
      if (xArrived) position.x = target.x;
      if (yArrived) position.y = target.y;
      if (xArrived && yArrived)
        SetPhase(!fade && inventoryCell != -1 && !noIcon ? kIcon : kFinished);
      break;
    }
    case kIcon:
      MoveTowardsValue(&alpha, 0.0f, 450.0f);
      if (alpha <= 0.0f) SetPhase(kFinished);
      break;
    default:
      break;
  }
}

void CSpriteEffectCurveFly::Render(float, float, float, SpriteEffectDraw*, float, float) {
  if (!sprite) return;
  const uint32_t colour = ColourWithAlpha(sprite->quad.v[0].colour, alpha);
  const engVector half(sprite->width / 2.0f, sprite->height / 2.0f);
  if (trail != -1) {
    const engVector at = g_ViewTransform.ToScreen(position + half);
    g_ParticleManager.SetPosition(trail, &at, false);
    const int limit = static_cast<int>(colour >> 24);
    g_ParticleManager.Render(trail, &limit, false);
  }

  engVector drawAt = position;
  if (scale != 1.0f) {
    // Keeps the sprite's centre in place while it shrinks.
    const engVector hot(sprite->hotX, sprite->hotY);
    const engVector whole(static_cast<float>(static_cast<int>(sprite->width)) / 2.0f,
                          static_cast<float>(static_cast<int>(sprite->height)) / 2.0f);
    // With width 100, scale 0.5 and hot spot 0 the drawing moves by 50 - 25 = 25, so the sprite
    // covers 25 to 75 around the same centre, 50.
    drawAt = position - hot + whole - whole * scale + hot * scale;
  }
  DrawSpriteInView(sprite, drawAt.x, drawAt.y, 0.0f, scale, scale, &colour);

  if (phase == kIcon && iconSprite && inventoryWidget) {
    // The two alphas add up to 255: the icon is at 200 when the sprite is at 55.
    const uint32_t iconColour = ColourWithAlpha(iconSprite->quad.v[0].colour, 255.0f - alpha);
    const engVector p = g_ViewTransform.ToWorld(inventoryWidget->GetSlotPos(inventoryCell, true));
    DrawSpriteInView(iconSprite, p.x, p.y, 0.0f, 1.0f, 1.0f, &iconColour);
  }
}
