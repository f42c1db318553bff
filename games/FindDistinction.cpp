/*
 * Ties two pictures together by offset: a point minus its picture's corner, plus another picture's
 * corner, gives the matching place. Update runs the hidden-object update first, then holds the
 * mouse in the right picture, with menu_jump_state telling whether it has jumped to the menu
 * button. RenderSceneExtras chooses the cursor and draws its twin, and GetObjectAt applies the
 * same offset to clicks.
 */
#include "games/FindDistinction.h"

#include <memory>

#include "app/player/GameProgress.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "games/GameType.h"
#include "gui/BaseGui.h"
#include "gui/CursorSet.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "xml/HOScene.h"

namespace {

// Puts the mouse at a point of the logical screen.
void MoveMouseTo(float x, float y) { SetMousePos(&x, &y); }

}  // namespace

// The base constructor has already stored its own type code, so this assignment has to come after
// it.
CFindDistinction::CFindDistinction() { game_type = GAME_FIND_DISTINCTION; }

bool CFindDistinction::Init() {
  // The hidden-object Init fails only without "right_menu".
  static_cast<void>(CFindObject::Init());
  return true;
}

void CFindDistinction::Update(float dt) {
  CFindObject::Update(dt);
  if (HasModalDialogs()) return;
  const TWorldFieldGroup* right =
      g_WorldObjectRegistry.FindFieldAt(kRightPictureX, kRightPictureY, this);
  if (!right) return;
  const float left = static_cast<float>(right->rect.left);
  const float top = static_cast<float>(right->rect.top);
  const engVector m = LogicalMousePos();
  const engQuadSprite* cursor = g_CursorSet.GetCurrentSprite();
  const float w = cursor ? cursor->width : 0.0f;
  const engVector rel(m.x - left, m.y - top);
  const CBaseGui* button = right_menu ? right_menu->FindChild("ButtonMenu") : nullptr;
  if (menu_jump_state == 0) {
    // One logical pixel inside the picture's edge, whatever the window's
    // scale: the setter converts to the engine's coordinates.
    if (m.x <= left + w / 2.0f) MoveMouseTo(left + w / 2.0f + 1.0f, m.y);
    // rel serves directly as a screen point, which takes the left picture to start at (0, 0). With
    // the right corner at (512, 0), a mouse at (560, 700) is tested at (48, 700) and jumps there.
    if (button && button->Contains(rel.x, rel.y)) {
      menu_jump_state = 1;
      MoveMouseTo(rel.x, rel.y);
    }
    return;
  }
  // In this state the edge clamp above is not reached, so the mouse can rest on the button.
  if (button && button->Contains(m.x, m.y)) return;
  menu_jump_state = 0;
  // Adding the corner undoes the jump: with the corner at (512, 0), leaving the button at (130,
  // 700) lands on (642, 700).
  MoveMouseTo(m.x + left, m.y + top);
}

void CFindDistinction::RenderSceneExtras() {
  const engVector m = LogicalMousePos();
  const bool modal = HasModalDialogs();
  const TWorldFieldGroup* own = g_WorldObjectRegistry.FindFieldAt(m.x, m.y, this);
  if (!modal) {
    // Left alone while a dialog is open, so cursor_index then keeps its last value.
    cursor_index = own && !IsMouseOverInterface() ? kMirrorCursor : 0;
    g_CursorSet.SetCursor(cursor_index);
  }
  if (!own || modal || cursor_index == 0) return;
  engQuadSprite* cursor = g_CursorSet.GetCurrentSprite();
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) {
    if (!field.owner.IsSet()) continue;
    if (cursor)
      DrawSpriteEx(cursor, static_cast<float>(field.rect.left) + m.x - own->rect.left,
                   static_cast<float>(field.rect.top) + m.y - own->rect.top, 0.0f, 1.0f, 1.0f,
                   nullptr, nullptr);
    // The first owned field ends the loop, even when there was no sprite to draw.
    return;
  }
}

CWorldObject* CFindDistinction::GetObjectAt(float x, float y, CBaseGame* owner,
                                            bool /*preferTrigger*/) {
  // The registry's pick, not this slot again.
  if (CWorldObject* object = CBaseGame::GetObjectAt(x, y, owner, false)) return object;
  const TWorldFieldGroup* at = g_WorldObjectRegistry.FindFieldAt(x, y, owner);
  if (!at) return nullptr;
  const float dx = x - static_cast<float>(at->rect.left);
  const float dy = y - static_cast<float>(at->rect.top);
  // This picture was searched by the first lookup; of the others, the first hit in the registry's
  // order wins.
  const int skipped = at->id;
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) {
    if (id == skipped) continue;
    if (CWorldObject* object =
            CBaseGame::GetObjectAt(static_cast<float>(field.rect.left) + dx,
                                   static_cast<float>(field.rect.top) + dy, owner, false))
      return object;
  }
  return nullptr;
}

// Answers false even when the text was stored; a failed save leaves the record's earlier text in
// place.
bool CFindDistinction::SaveStateToRecord(TGameProgress& record) {
  std::unique_ptr<char[]> text;
  if (SaveSceneToText(&text, this) && text) record.initial_scene_text = text.get();
  return false;
}

bool CFindDistinction::SaveAltStateToRecord(TGameProgress& /*record*/) { return false; }

// Reads back the text SaveStateToRecord stored; the loader's answer is the result.
bool CFindDistinction::RestoreFromRecord(const TGameProgress* record, bool /*replay*/) {
  if (!record) return false;
  return LoadSceneFromText(record->initial_scene_text.c_str(), this);
}
