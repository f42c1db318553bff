/*
 * Runs the hidden-object game with a magnifier that follows the mouse. Update paints the scene
 * into the lens target without revealing hidden objects, and RenderOverlay draws the enlarged part
 * and then the magnifier's picture over it. Both steps use MagnifierLens with the same settings,
 * so a change to the arguments in one must be made in the other.
 */
#include "games/LupaFinding.h"

#include <cstdlib>

#include "app/player/MainResources.h"
#include "engine/RenderTargetList.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "games/LensPass.h"
#include "gui/CursorSet.h"
#include "gui/ModalDialogs.h"

namespace {
constexpr int kNoCursor = -1;
}

bool CLupaFinding::Init() {
  static_cast<void>(CFindObject::Init());
  lupa_sprite = g_MainResources ? g_MainResources->GetSprite("spt_lupa") : nullptr;
  // Text that is no number makes atof return 0, which MagnifierScale turns into the default of 2.
  scale = MagnifierScale(static_cast<float>(std::atof(GetParam("scale").c_str())));
  width = static_cast<float>(GetIntParam("width"));
  height = static_cast<float>(GetIntParam("height"));
  dx = static_cast<float>(GetIntParam("dx"));
  dy = static_cast<float>(GetIntParam("dy"));
  lens_target = FindLensTarget();
  return true;
}

void CLupaFinding::Update(float dt) {
  CFindObject::Update(dt);
  const engVector m = LogicalMousePos();
  const bool inField = g_WorldObjectRegistry.FindFieldAt(m.x, m.y, this) != nullptr;
  // All three conditions must hold to hide the cursor; over the interface the player keeps cursor
  // 0. RenderOverlay repeats the same test before it draws the lens.
  cursor_index = !HasModalDialogs() && inField && !IsMouseOverInterface() ? kNoCursor : 0;
  g_CursorSet.SetCursor(cursor_index);
  // Drawn only where this frame's lens reads.
  TLensRect lens;
  const bool shown = lens_target && lens_target->sprite;
  if (shown)
    lens = MagnifierLens(m.x, m.y, lens_target->sprite->texX, lens_target->sprite->texY, scale,
                         width, height, dx, dy);
  // Runs after the base update, so the target shows the objects as they stand in this frame.
  RenderLensPass(lens_target, false, lens_pass_active, shown ? &lens : nullptr);
}

void CLupaFinding::RenderOverlay() {
  CFindObject::RenderOverlay();
  const engVector m = LogicalMousePos();
  if (IsMouseOverInterface() || HasModalDialogs() ||
      !g_WorldObjectRegistry.FindFieldAt(m.x, m.y, this))
    return;
  cursor_index = kNoCursor;
  g_CursorSet.SetCursor(cursor_index);
  // The lens pass paints the overlay layer too and so can arrive here; the lens must not be drawn
  // into the target it reads from.
  if (lens_pass_active) return;
  if (lens_target && lens_target->sprite)
    DrawLens(lens_target, MagnifierLens(m.x, m.y, lens_target->sprite->texX,
                                        lens_target->sprite->texY, scale, width, height, dx, dy));
  if (lupa_sprite) DrawSpriteEx(lupa_sprite, m.x, m.y, 0.0f, 1.0f, 1.0f, nullptr, nullptr);
}
