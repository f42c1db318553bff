/*
 * Runs the base hidden-object step first in Init, Update and RenderOverlay, then adds the
 * lantern's own part, so the light is drawn over everything the base overlay drew. Init looks up
 * the sprite and RenderOverlay places it at the current mouse position, drawing nothing without
 * it.
 */
#include "games/FindObjectLantern.h"

#include <cstdint>
#include <cstdlib>

#include "app/player/MainResources.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "gui/CursorSet.h"
#include "xml/GameParams.h"

bool CFindObjectLantern::Init() {
  static_cast<void>(CFindObject::Init());
  lantern_sprite = g_MainResources ? g_MainResources->GetSprite("spt_lantern") : nullptr;
  hint_alpha = std::atoi(GetParam("hint_alpha").c_str());
  return true;
}

void CFindObjectLantern::Update(float dt) {
  CFindObject::Update(dt);
  const engVector mouse = LogicalMousePos();
  if (!g_WorldObjectRegistry.FindFieldAt(mouse.x, mouse.y, this)) {
    cursor_index = 0;
    g_CursorSet.SetCursor(0);
  }
}

void CFindObjectLantern::RenderOverlay() {
  CFindObject::RenderOverlay();
  lantern_pos = LogicalMousePos();
  if (!lantern_sprite) return;
  const uint32_t alpha = static_cast<uint32_t>(g_GameParams.finding_with_lantern_alpha) & 0xFFu;
  // Alpha fills the top byte over white: 128 gives 0x80FFFFFF. The mask above turns 256 into 0.
  const uint32_t colour = (alpha << 24) | 0xFFFFFFu;
  DrawSpriteEx(lantern_sprite, lantern_pos.x, lantern_pos.y, 0.0f, kLanternScale, kLanternScale,
               &colour, nullptr);
}

bool CFindObjectLantern::SaveAltStateToRecord(TGameProgress& /*record*/) { return false; }
