/*
 * Runs the hidden-object game with a lens that follows the mouse. Update paints the scene with its
 * hidden objects into the lens target, and Render then shows the part of that target around the
 * mouse. Both build the rectangle with GlassLens from the same settings, so the texels shown are
 * the ones the pass painted for that mouse position.
 */
#include "games/GlassFinding.h"

#include <cstdint>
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

bool CGlassFinding::Init() {
  static_cast<void>(CFindObject::Init());
  const std::string glass = GetParam("glass");
  width = static_cast<float>(GetIntParam("width"));
  height = static_cast<float>(GetIntParam("height"));
  dx = static_cast<float>(GetIntParam("dx"));
  dy = static_cast<float>(GetIntParam("dy"));
  glass_sprite = g_MainResources && !glass.empty() ? g_MainResources->GetSprite(glass) : nullptr;
  lens_target = FindLensTarget();
  return true;
}

void CGlassFinding::Update(float dt) {
  CFindObject::Update(dt);
  const engVector m = LogicalMousePos();
  // The cursor is hidden while the mouse is over this game's field and no modal dialog is open;
  // otherwise cursor 0 returns.
  cursor_index =
      !HasModalDialogs() && g_WorldObjectRegistry.FindFieldAt(m.x, m.y, this) ? kNoCursor : 0;
  g_CursorSet.SetCursor(cursor_index);
  // Drawn only where this frame's lens reads.
  TLensRect lens;
  const bool shown = lens_target && lens_target->sprite;
  if (shown)
    lens = GlassLens(m.x, m.y, lens_target->sprite->texX, lens_target->sprite->texY, width, height,
                     dx, dy);
  RenderLensPass(lens_target, true, lens_pass_active, shown ? &lens : nullptr);
}

void CGlassFinding::Render() {
  CFindObject::Render();
  const engVector m = LogicalMousePos();
  if (HasModalDialogs() || !g_WorldObjectRegistry.FindFieldAt(m.x, m.y, this)) return;
  cursor_index = kNoCursor;
  g_CursorSet.SetCursor(cursor_index);
  // Set while the scene is being painted into the lens target. Going on would draw that target
  // into itself.
  if (lens_pass_active) return;
  if (lens_target && lens_target->sprite)
    DrawLens(lens_target, GlassLens(m.x, m.y, lens_target->sprite->texX, lens_target->sprite->texY,
                                    width, height, dx, dy));
  if (glass_sprite) {
    // The alpha goes into the top byte over white, which leaves the picture's own colours: 100
    // gives 0x64FFFFFF, about 39% opaque.
    const uint32_t colour = (static_cast<uint32_t>(glass_alpha) << 24) | 0xFFFFFFu;
    DrawSpriteEx(glass_sprite, m.x, m.y, 0.0f, 1.0f, 1.0f, &colour, nullptr);
  }
}
