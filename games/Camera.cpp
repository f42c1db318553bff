/*
 * Turns mouse input into movement of the shared view offset, one step per frame. Update asks
 * GetEdgeScrollDelta for a delta while a match-3 board runs, moves the offset towards the
 * resulting target at a pace taken from the mouse, and clamps it to the world. The flags moved,
 * snapping and m_DragApplied carry the outcome from one to the other. The mouse position and
 * movedBefore are stored last, because the next frame measures against them.
 */
#include "games/Camera.h"

#include <algorithm>
#include <cmath>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "games/BaseGame.h"
#include "games/CameraControl.h"
#include "games/CurrentGame.h"
#include "gui/ModalDialogs.h"
#include "world/ControllerState.h"
#include "xml/GameParams.h"

CCamera g_Camera;
// In hundredths: Update divides it by 100 before moving the offset.
float g_CameraSpeed = 1.0f;

namespace {

constexpr int kLeftButton = 1, kRightButton = 2;
constexpr float kArrowAlpha = 0.5f;
constexpr float kFirstStepLimit = 200.0f;

// The current game is a match-3 board (what the static inventory answers).
bool Match3Running() { return g_CurrentGame && g_CurrentGame->IsMatch3Game(); }

// Moves the point into the sprite's own coordinates: with the arrow at x 100, hotX 16 and the
// mouse at 110, the test is made at 26. A null arrow is never hit.
bool ArrowHit(const engQuadSprite* arrow, const engVector& pos, float x, float y) {
  return arrow && SpriteAlphaHitTest(arrow, {x - pos.x + arrow->hotX, y - pos.y + arrow->hotY},
                                     0.0f, kArrowAlpha, false, false, false);
}

}  // namespace

engVector CCamera::GetEdgeScrollDelta(float x, float y) {
  engVector delta;
  // Taken before the arrow branch rewrites lastMouse, so the drag below still sees the real mouse
  // movement.
  const engVector m(x - lastMouse.x, y - lastMouse.y);
  moved = 0;
  snapping = 0;
  m_DragApplied = false;
  const TEdgeFieldMask& mask = g_GameParams.edge_field_mask;
  if (!mask.use) {
    // Against the logical screen: in full screen the view is the desktop's
    // size, which the logical mouse never reaches.
    const engVector logical = LogicalScreenSize();
    if (x <= edgeMargin)
      delta.x = -step;
    else if (x >= logical.x - edgeMargin)
      delta.x = step;
    // The vertical offset runs from 0 down to negative values, so the top edge adds and the bottom
    // edge subtracts.
    if (y <= edgeMargin)
      delta.y = step;
    else if (y >= logical.y - edgeMargin)
      delta.y = -step;
    if (delta.x != 0.0f || delta.y != 0.0f) moved = 1;
  } else {
    const float k = step * mask.camera_coeff;
    const bool modal = HasModalDialogs();
    if (g_Engine->Input_IsKeyHeld(kLeftButton) && !modal) {
      bool hit = false;
      if (ArrowHit(mask.left, mask.pos_left, x, y)) {
        delta.x -= k;
        hit = true;
      } else if (ArrowHit(mask.right, mask.pos_right, x, y)) {
        delta.x += k;
        hit = true;
      }
      if (ArrowHit(mask.top, mask.pos_top, x, y)) {
        delta.y += k;
        hit = true;
      } else if (ArrowHit(mask.bottom, mask.pos_bottom, x, y)) {
        delta.y -= k;
        hit = true;
      }
      if (hit) {
        moved = 1;
        // Makes the distance Update measures equal the length of delta, so a mouse held still on
        // an arrow still gives a pace.
        lastMouse = {x - delta.x, y - delta.y};
      }
    }
    if (g_Engine->Input_IsKeyHeld(kRightButton) && !modal) {
      const engVector before = delta;
      if (m.x > 0)
        delta.x -= k;
      else if (m.x < 0)
        delta.x += k;
      if (m.y > 0)
        delta.y += k;
      else if (m.y < 0)
        delta.y -= k;
      if (delta.x != before.x || delta.y != before.y) {
        moved = 1;
        // The offset moves at once, by the arrow's share of delta too; m_DragApplied keeps Update
        // from adding it again.
        view.offsetX += delta.x;
        view.offsetY += delta.y;
        m_DragApplied = true;
        lastMouse = {x - delta.x, y - delta.y};
      }
    }
  }
  if (moved)
    lastDelta = delta;
  else
    snapping = CurrentGameHandleScroll(&delta) ? 1 : 0;
  return delta;
}

void CCamera::Update() {
  if (!g_CameraScrollAllowed || g_CameraLocked || g_SceneZoom > 1.0f || !g_CameraEnabled) return;
  engVector mouse;
  GetMousePos(&mouse.x, &mouse.y);
  engVector delta;
  // Reset here as well, because without a match-3 board GetEdgeScrollDelta is not called and old
  // flags would linger.
  moved = 0;
  snapping = 0;
  m_DragApplied = false;
  if (Match3Running()) delta = GetEdgeScrollDelta(mouse.x, mouse.y);

  engVector offset(view.offsetX, view.offsetY);
  // A drag has scrolled this frame already.
  engVector target = m_DragApplied ? offset : offset + delta;

  if (snapping) {
    g_CameraSpeed = g_GameParams.edge_field_mask.camera_coeff * 100.0f;
  } else if (!moved) {
    g_CameraSpeed = 0.0f;
  } else {
    const float d = std::hypot(mouse.x - lastMouse.x, mouse.y - lastMouse.y);
    if (!movedBefore) {
      // The first step of a scroll sets the pace; the view waits a frame.
      speedAccumulator = std::min(d, kFirstStepLimit) * 10.0f;
    } else {
      // The pace never drops during a scroll: distances of 8 and then 5 keep it at 80.
      speedAccumulator = std::max(speedAccumulator, d * 10.0f);
      g_CameraSpeed = speedAccumulator;
    }
  }
  MovePointTowards(&offset, &target, g_CameraSpeed / 100.0f);
  view.offsetX = offset.x;
  view.offsetY = offset.y;

  if (g_ProfileManager.GetCurrentProfile()) {
    const engVector logical = LogicalScreenSize();
    // With boundX 1500 and a logical width of 1000 the offset stays within 0 to 500. In a world
    // narrower than the screen the outer max holds it at 0.
    view.offsetX = std::max(0.0f, std::min(view.offsetX, view.boundX - logical.x));
    view.offsetY = std::min(0.0f, std::max(view.offsetY, -(view.boundY - logical.y)));
  }
  lastMouse = mouse;
  movedBefore = moved;
}

bool CCamera::IsOffsetXPositive() const { return view.offsetX > 0.0f; }

bool CCamera::IsOffsetYNegative() const { return view.offsetY < 0.0f; }

bool CCamera::CanScrollX() const {
  if (!g_ProfileManager.GetCurrentProfile()) return false;
  // Stops one unit short of the limit: with a range of 500, an offset of 499 already answers
  // false.
  return std::fabs(view.offsetX) < view.boundX - LogicalScreenSize().x - 1.0f;
}

bool CCamera::CanScrollY() const {
  if (!g_ProfileManager.GetCurrentProfile()) return false;
  return std::fabs(view.offsetY) < view.boundY - LogicalScreenSize().y - 1.0f;
}
