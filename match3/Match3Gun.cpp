// The gun below the board: it reloads on a timer, shoots its tile straight
// up into the column over it, and the shot lands under the first tile or the
// board's top; a group of three or more around it is removed.
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "world/WorldObjectRegistry.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kShotSpeed = 5.0f;
constexpr float kShotStep = 10.0f;
constexpr float kLogicalWidth = 1024.0f, kLogicalHeight = 768.0f;
// Whatever the profile's minimum run, a landed group above this size goes.
constexpr size_t kGunGroup = 2;

}  // namespace

void CMatch3::UpdateGun(float dt) {
  // 1.
  if (board.gun_anim != -1 && !gun_anim_done) {
    g_AnimationLibrary.Update(board.gun_anim, dt);
    if (g_AnimationLibrary.LastUpdateFinished) {
      gun_anim_done = true;
      gun_anim_just_done = true;
    }
  }
  if (gun_shot) UpdateGunShot();
  const bool isHeld = g_Engine->Input_IsKeyHeld(kLeftButton);

  // 2.
  if (gun_loaded && !gun_shot) {
    if (gun_anim_just_done) {
      gun_anim_just_done = false;
      if (!board.gun_tile) board.CreateGunTile();
    }
    CMatch3WorldObject* tile = board.gun_tile;
    if (isHeld && gun_anim_done && tile && g_WorldObjectRegistry.ContainsObject(tile) &&
        !board.IsMouseOverGui()) {
      engVector bottom;
      int col = 0, row = 0;
      const bool inColumns = board.CellCentre(board.CellIndex(0, board.height - 1), bottom) &&
                             board.PointToCell(tile->position.x, bottom.y, col, row);
      if (!inColumns || !board.GetTileAt(board.CellIndex(col, row))) {
        gun_shot = tile;
        board.gun_tile = nullptr;
        gun_loaded = false;
      }
    }
  }
  // 3.
  if (!gun_loaded) {
    gun_timer -= dt;
    if (gun_timer < 0.0f) {
      if (board.gun_anim != -1) {
        g_AnimationLibrary.SetLoop(board.gun_anim, false);
        (void)g_AnimationLibrary.Play(board.gun_anim, true, true, false);
      }
      gun_anim_done = board.gun_anim == -1;
      gun_anim_just_done = gun_anim_done;
      gun_timer = board.desc.time_gun_spawn;
      gun_loaded = true;
    }
  }
}

void CMatch3::DropGunShot() {
  if (gun_shot && g_WorldObjectRegistry.ContainsObject(gun_shot))
    g_WorldObjectRegistry.RemoveObjectFromScene(gun_shot, true);
  gun_shot = nullptr;
}

void CMatch3::UpdateGunShot() {
  if (!g_WorldObjectRegistry.ContainsObject(gun_shot)) {
    gun_shot = nullptr;
    return;
  }
  // A shot that left the screen is no tile of the board any more.
  const engVector screen = g_ViewTransform.ToScreen(gun_shot->position);
  if (screen.x < 0.0f || screen.x > kLogicalWidth || screen.y < 0.0f || screen.y > kLogicalHeight) {
    DropGunShot();
    return;
  }
  engVector at = gun_shot->position;
  engVector to(at.x, at.y - kShotStep);
  (void)MovePointTowards(&at, &to, kShotSpeed);
  gun_shot->SetPosition(at.x, at.y);

  const int cell = board.PointToCellIndex(at.x, at.y);
  if (cell == -1) return;
  const int above =
      board.PointToCellIndex(at.x, at.y - static_cast<float>(board.cell_height) * board.scale);
  if (above != -1 && board.GetCellKind(above) != CELL_NONE && !board.GetTileAt(above)) return;

  // The shot lands in its cell; a cell that cannot hold it takes none.
  const int kind = board.GetCellKind(cell);
  if (kind < CELL_NORMAL || kind == CELL_DIVIDER || board.GetTileAt(cell)) {
    DropGunShot();
    return;
  }
  CMatch3WorldObject* shot = gun_shot;
  gun_shot = nullptr;
  board.tiles[cell] = shot;
  RestTile(shot);
  std::set<CMatch3WorldObject*> group;
  board.FloodFillGroup(shot, group, false);
  if (group.size() > kGunGroup) RemoveAsOneRun(group);
  board.scoring = true;
}
