// The board's drawing passes (cells, frame, effects, stretch wrapping,
// chain arrows, divider and gun), its counter displays, the right-button and
// edge-arrow hooks and the camera snap to whole cells.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewTransform.h"
#include "games/Camera.h"
#include "games/InventoryStrip.h"
#include "gui/CursorSet.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "xml/GameParams.h"

namespace {

constexpr int kLeftButton = 1, kRightButton = 2;
constexpr int kCtrlKey = 17;
constexpr float kHalfPi = 1.57079632679f;
constexpr float kPi = 3.14159265359f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The two offsets have opposite signs: with offsetX 100 and offsetY -50, the world point (300,
// 200) lands at (200, 150) on the screen.
engVector ToScreen(const engVector& world) {
  return {world.x - g_ViewTransform.offsetX, world.y + g_ViewTransform.offsetY};
}

// The clamp keeps an out-of-range level from spilling over the top byte: 128 gives 0x80FFFFFF, and
// 300 gives the same opaque white as 255.
uint32_t WhiteWithAlpha(int alpha) {
  return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu;
}

// A tint stays on the sprite after drawing, so white is put back for whoever draws the same sprite
// next without setting a colour. A null sprite draws nothing.
void DrawSprite(engQuadSprite* sprite, const engVector& at, float angle, float scale,
                uint32_t colour) {
  if (!sprite) return;
  sprite->SetColor(colour);
  sprite->RenderTransformed(at.x, at.y, angle, scale);
  sprite->SetColor(kWhite);
}

// Adding the hot spot turns the pointer's distance from the draw position into a point on the
// sprite itself. A missing arrow is never hit.
bool ArrowHit(const engQuadSprite* arrow, const engVector& pos, float x, float y) {
  return arrow && SpriteAlphaHitTest(arrow, {x - pos.x + arrow->hotX, y - pos.y + arrow->hotY},
                                     0.0f, 0.5f, false, false, false);
}

// Both ends of the hinted move count, but for the group entries just the first cell of each is
// compared.
bool InHint(const TMatch3Board& board, int col, int row) {
  const TMatch3Move& m = board.hint_move;
  if ((m.col1 == col && m.row1 == row) || (m.col2 == col && m.row2 == row)) return true;
  for (const TMatch3Move& g : board.hint_group)
    if (g.col1 == col && g.row1 == row) return true;
  return false;
}

}  // namespace

// As the current mini-game the board fades with its window; otherwise it follows the cross-fade.
float CMatch3::GameAlpha() const {
  return g_CurrentMiniGame == this ? static_cast<float>(g_WindowOpenness) : g_CrossFade;
}

void CMatch3::Render() {
  RenderBoard();
  if (back_fx[1] != -1) g_ParticleManager.Render(back_fx[1], nullptr, true);
}

// Besides drawing the cell backgrounds, this pass sets the draw_alpha of the resting tiles, so
// leaving it out would freeze their fade.
void CMatch3::RenderTop() {
  if (back_fx[0] != -1) g_ParticleManager.Render(back_fx[0], nullptr, true);

  // A tint of -1 means no fade is running and selects plain white. Inside a window game the lower
  // of the window's and the board's levels wins, so neither fade can show more than the other
  // allows.
  int tint = -1;
  if (g_DrawingWindowGame)
    tint = static_cast<int>(std::min(GameAlpha(), board_alpha));
  else if (pop_in || board_leaving)
    tint = static_cast<int>(GameAlpha());
  const uint32_t k = tint < 0 ? kWhite : WhiteWithAlpha(tint);

  // While the peek key is held, neither tile_alpha nor any tile's draw_alpha is written here, so
  // the peek's own levels stay as they are.
  const bool ctrl = board.policy.ctrl_peek && g_Engine->Input_IsKeyHeld(kCtrlKey);
  if (!ctrl) {
    (void)MoveTowardsValue(&tile_alpha, 255.0f, 2.0f);
    // The level follows the Ctrl fade, so a released peek restores the
    // tiles at the fade's pace.
    if (!g_Engine->Input_IsKeyHeld(kLeftButton)) tile_alpha = ctrl_fade;
  }
  const float s = board.scale;
  for (int i = 0; i < board.CellCount(); ++i) {
    engVector corner;
    if (!board.CellToPosition(i, corner)) continue;
    const engVector p = ToScreen(corner);
    const int col = i % board.width, row = i / board.width;
    const bool highlight = board.hint_shown && InHint(board, col, row);
    int m = static_cast<int>(tile_alpha);
    // Flagged cells show their tile at half level at most. With tile_alpha at 90 they stay at 90,
    // since the smaller value is taken.
    if (board.alpha_flag[static_cast<size_t>(i)] != 0 && !ctrl) m = std::min(m, 128);
    CMatch3WorldObject* tile = board.GetTileAt(i);
    // Dragged tiles are left out because DragLineTile holds them at 255, and stretch state 1
    // leaves out the whole board for as long as the drag lasts.
    if (tile && !dragged_cells.contains(i) && !ctrl && !g_LevelEndShown &&
        board_state == M3_BOARD_PLAY && board.stretch_state != 1)
      tile->draw_alpha = static_cast<float>(m);

    const int kind = board.GetCellKind(i);
    if (kind > 0 && kind != CELL_DIVIDER) {
      // A counter cell keeps its own backgrounds once spent, when its kind
      // reads as a plain cell.
      if (board.raw_type[static_cast<size_t>(i)] == CELL_COUNTER) {
        // The remaining hits pick the background: 3 hits use entry 2, and a spent counter uses the
        // plain one, unturned and with its own fade. More than 5 hits draw no background.
        const int r = board.GetRemainingHits(i);
        if (r == 0)
          DrawSprite(board.back_counter, p, 0.0f, s,
                     WhiteWithAlpha(pop_in || board_leaving ? static_cast<int>(board_alpha) : m));
        else if (r >= 1 && r <= 5)
          DrawSprite(board.back_counter_check[r - 1], p, board.angle, s, k);
      } else {
        DrawSprite(board.back_counter, p, board.angle, s, k);
      }
    }
    for (const auto& [cell, id] : board.hit_animations)
      if (cell == i) g_AnimationLibrary.Render(id, p.x, p.y, board.angle, &s, nullptr);
    if (highlight && board.hint_anim != -1)
      g_AnimationLibrary.Render(board.hint_anim, p.x, p.y, board.angle, &s, nullptr);
  }
}

void CMatch3::RenderOverlay() {
  RenderCounters();
  // The marks of the items with unlimited uses, over their strip places.
  const IInventoryStrip* strip = FindInventoryStrip();
  if (!strip) return;
  const std::vector<TBonusesSpecArray>& entries = board.desc.bonus_special_array;
  // Sprites and entries are paired by index, and the loop ends with the shorter list.
  for (size_t k = 0; k < no_active_sprites.size() && k < entries.size(); ++k)
    if (no_active_sprites[k])
      DrawSprite(no_active_sprites[k], strip->SlotPos(entries[k].no_active_cell_index, true), 0.0f,
                 1.0f, kWhite);
}

// The dynamic border and the bursts are placed in the world and scroll with the view, while the
// plain border has a fixed screen position. The scroll arrows come last so that the border can't
// cover them.
void CMatch3::RenderSceneExtras() {
  if (dynamic_border_sprite)
    DrawSprite(dynamic_border_sprite, ToScreen(board.desc.dynamic_border_local_position),
               board.angle, 1.0f, kWhite);
  // The bursts of released bonus items.
  for (const TAcceptedAnim& anim : accepted_anims) {
    const engVector at = ToScreen(anim.at);
    g_AnimationLibrary.Render(anim.id, at.x, at.y, 0.0f, nullptr, nullptr);
  }
  if (border_sprite)
    DrawSprite(border_sprite, board.desc.border_local_position, board.angle, 1.0f, kWhite);
  RenderScrollArrows();
}

// The passes run from back to front, so the divider and the gun lie over the cell effects. Two
// passes also change tiles: the first sets draw flags and alpha, the last moves the gun's loaded
// tile.
void CMatch3::RenderBoard() {
  const float s = board.scale;
  const float cw = static_cast<float>(board.cell_width);
  const float ch = static_cast<float>(board.cell_height);

  // 1. Tiles crossing an edge in a stretch drag show on both sides.
  if (board.stretch_state >= 1 && board.stretch_state <= 3) {
    for (auto& [cell, tile] : board.tiles) {
      if (!tile) continue;
      // The flag set for a crossing tile in an earlier frame is cleared here, before this frame
      // decides again.
      tile->skip_draw = false;
      engVector target;
      if (!board.CellCentre(cell, target)) continue;
      const engVector cur = tile->position;
      // This points from the tile to the centre of its cell, so its sign tells which way the tile
      // has strayed.
      const engVector w = target - cur;
      if (w.Length() >= 0.01f) {
        // The offset leads to the side that sticks out of the cell, one unit short of the border.
        // With cells 60 wide and a tile 10 to the right of its centre, w.x is -10 and q.x is 29.
        const engVector q(w.x < 0.0f ? cw / 2 - 1 : (w.x > 0.0f ? -(cw / 2 - 1) : 0.0f),
                          w.y < 0.0f ? ch / 2 - 1 : (w.y > 0.0f ? -(ch / 2 - 1) : 0.0f));
        const engVector e = cur + q;
        engVector p;
        WrapPosition(p, e, q);
        // WrapPosition moves the point only if that side has gone over the board's edge, so any
        // change marks the tile as crossing.
        if ((p - e).Length() > 0.0f) {
          if (board.PointToCellIndex(p.x, p.y) != -1) {
            if (!board.policy.keep_effect_flag) tile->draw_special = false;
            // On an axis where the tile hasn't strayed, it keeps its own coordinate; otherwise the
            // copy would be shifted sideways.
            if (std::fabs(w.x) < 0.01f) p.x = cur.x;
            if (std::fabs(w.y) < 0.01f) p.y = cur.y;
            tile->SetPosition(p.x, p.y);
            tile->draw_alpha = 255.0f;
            // The tile is handled twice, first at the wrapped place and then at its own with the
            // direction reversed. The position is put back to cur each time, because the drag goes
            // on from it in the next step.
            ClipTileToBoard(tile, w, cur, false);
            tile->SetPosition(cur.x, cur.y);
            // skip_draw stays set after this pass, while keep_skip covers just the second clip
            // call.
            tile->skip_draw = true;
            tile->keep_skip = true;
            ClipTileToBoard(tile, engVector(-w.x, -w.y), target, true);
            tile->keep_skip = false;
            tile->SetPosition(cur.x, cur.y);
            continue;
          }
          if (tile->skipped_last) {
            tile->draw_alpha = 255.0f;
            tile->Render();
          }
          continue;
        }
        if (!board.policy.keep_effect_flag) tile->draw_special = true;
      }
      if (tile->skipped_last) {
        tile->draw_alpha = 255.0f;
        tile->Render();
      }
    }
  }

  // 2. Per cell: bonus animations, traps, the spend chain's arrows.
  for (int i = 0; i < board.CellCount(); ++i) {
    engVector centre;
    if (!board.CellCentre(i, centre)) continue;
    const engVector c = ToScreen(centre);
    const size_t k = static_cast<size_t>(i);
    // The list of bonus animations may be shorter than the board, so the index is checked first.
    if (k < board.bonus_anims.size() && board.bonus_anims[k].shown)
      g_AnimationLibrary.Render(board.bonus_anims[k].id, c.x, c.y, board.angle, &s, nullptr);
    if (board.raw_type[k] == CELL_TRAP && board.GetRemainingHits(i) > 0) {
      const int alpha = pop_in ? static_cast<int>(board_alpha) : 255;
      g_AnimationLibrary.Render(board.trap_anim, c.x, c.y, board.angle, &s, &alpha);
    }
    CMatch3WorldObject* tile = board.GetTileAt(i);
    if (!tile || arrow_spend == -1) continue;
    // The loop stops one short of the end, so the last tile of the chain gets no arrow.
    for (size_t pos = 0; pos + 1 < chain.size(); ++pos) {
      if (chain[pos] != tile) continue;
      int col = 0, row = 0, nextCol = 0, nextRow = 0;
      if (!board.GetTileCell(tile, col, row) ||
          !board.GetTileCell(chain[pos + 1], nextCol, nextRow))
        break;
      // Angle 0 stands for a next tile on the right. Columns are tested after rows and overwrite
      // them, so a diagonal link gets a horizontal arrow.
      float d = 0.0f;
      if (nextRow < row) d = -kHalfPi;
      if (nextRow > row) d = kHalfPi;
      if (nextCol < col) d = -kPi;
      if (nextCol > col) d = 0.0f;
      // The arrow sits half a cell width from the centre towards the next tile, for vertical links
      // too: cells 60 wide at scale 1 give 30.
      engVector step(cw / 2 * s, 0.0f);
      step.Rotate(board.angle + d);
      const engVector at = c + step;
      g_AnimationLibrary.Render(arrow_spend, at.x, at.y, board.angle + d, &s, nullptr);
      break;
    }
  }

  // 3. The divider.
  if (board.divider_anim != -1) {
    const engVector at = ToScreen(board.desc.arroy_pos);
    const int alpha = static_cast<int>(board.divider_level);
    g_AnimationLibrary.Render(board.divider_anim, at.x, at.y, board.desc.arroy_rotation, &s,
                              &alpha);
  }

  // 4. The gun under the pointer's column of the last row.
  if (board.game_type == M3_GAME_GUN && board.width > 0 && board.height > 0) {
    const engVector half(cw / 2, ch / 2);
    // b0 and b1 are the centres of the first and last cells in the bottom row, and they limit how
    // far the gun can travel.
    const engVector b0 =
        board.origin + engVector(0.0f, static_cast<float>(board.height - 1) * ch) + half;
    const engVector b1 = board.origin +
                         engVector(static_cast<float>(board.width - 1) * cw,
                                   static_cast<float>(board.height - 1) * ch) +
                         half;
    float mx = 0.0f, my = 0.0f;
    GetMousePos(&mx, &my);
    const float gy = b0.y + board.desc.gun_delta_pos.y;
    float gx = std::clamp(mx, b0.x, b1.x);
    int col = 0, row = 0;
    // The gun snaps to the centre of a column: with b0.x at 130 and cells 60 wide, column 2 gives
    // 250. If the point hits no cell, the clamped pointer position is kept.
    if (board.PointToCell(gx, b0.y, col, row)) gx = b0.x + static_cast<float>(col) * cw;
    // The loaded tile rides with the gun until the shot; after that its position must be left to
    // the flight.
    if (board.gun_tile && !gun_shot)
      board.gun_tile->SetPosition(gx + board.desc.gun_delta_pos_kernel.x,
                                  gy + board.desc.gun_delta_pos_kernel.y);
    const engVector at = ToScreen(engVector(gx, gy));
    g_AnimationLibrary.Render(board.gun_anim, at.x, at.y, 0.0f, nullptr, nullptr);
  }
}

void CMatch3::RenderCounters() {
  for (const TMatch3CounterDisplay& display : counter_displays) {
    if (display.counter.empty()) continue;
    const auto counted = board.counters.find(display.counter);
    const auto needed = board.counters_needed.find(display.counter);
    // A counter missing from either map reads as 0, so one with no needed amount shows as full.
    const int have = counted == board.counters.end() ? 0 : counted->second;
    const int need = needed == board.counters_needed.end() ? 0 : needed->second;
    // Nothing to count: the counter is full.
    const float pct =
        need <= 0 ? 100.0f
                  : std::min(100.0f, 100.0f * static_cast<float>(have) / static_cast<float>(need));
    if (display.back) display.back->Render(display.position.x, display.position.y);
    if (engQuadSprite* fill = display.fill) {
      // The cut is made on the sprite's own rectangle, so the whole one is kept and put back after
      // drawing. Without that, each frame would cut the already shortened fill again.
      const float tx = fill->texX, ty = fill->texY, tw = fill->width, th = fill->height;
      const TCounterFillCut cut = CutCounterFill(tx, ty, tw, th, pct, board.policy.fill_from_left);
      fill->SetTextureRect(cut.x, cut.y, cut.w, cut.h);
      fill->Render(display.position.x, display.position.y + cut.drop);
      fill->SetTextureRect(tx, ty, tw, th);
    }
  }
}

// Without fromLeft the fill rises from the bottom: at 25 percent of a height of 80, g is 60, so
// the lowest 20 rows are taken and drawn 60 lower. From the left, a width of 80 becomes 20 and
// nothing drops.
TCounterFillCut CMatch3::CutCounterFill(float tx, float ty, float tw, float th, float pct,
                                        bool fromLeft) {
  if (fromLeft) return {tx, ty, tw * pct / 100.0f, th, 0.0f};
  const float g = (100.0f - pct) * th / 100.0f;
  return {tx, ty + g, tw, th - g, g};
}

void CMatch3::ReleaseCounterAnimations() {
  for (TCellCounterGui& display : board.desc.find_counters_interface_pos)
    if (display.anim_id != -1) (void)g_AnimationLibrary.Release(display.anim_id, false);
  // An empty counter name makes RenderCounters pass over the display from now on.
  for (TMatch3CounterDisplay& display : counter_displays) display.counter.clear();
}

// Any index outside the chain gives null; the sign is tested before the cast, which would turn -1
// into a huge number.
CMatch3WorldObject* CMatch3::GetChainTile(int k) const {
  return k >= 0 && static_cast<size_t>(k) < chain.size() ? chain[static_cast<size_t>(k)] : nullptr;
}

bool CMatch3::HandleMouseButtons() {
  // A left press on an arrow is answered first, so the right-button cursor isn't set while the
  // arrow is held.
  if (g_Engine->Input_IsKeyHeld(kLeftButton) && IsOverScrollArrow()) return true;
  if (!g_Engine->Input_IsKeyHeld(kRightButton)) return false;
  if (!board.desc.cursor.empty()) g_CursorSet.SetCursor(g_CursorSet.FindCursor(board.desc.cursor));
  return true;
}

// The normal sprites alone are tested, whether or not the camera can still move that way.
bool CMatch3::IsOverScrollArrow() const {
  const TEdgeFieldMask& mask = g_GameParams.edge_field_mask;
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  return ArrowHit(mask.left, mask.pos_left, x, y) || ArrowHit(mask.right, mask.pos_right, x, y) ||
         ArrowHit(mask.top, mask.pos_top, x, y) || ArrowHit(mask.bottom, mask.pos_bottom, x, y);
}

void CMatch3::RenderScrollArrows() {
  const TEdgeFieldMask& mask = g_GameParams.edge_field_mask;
  if (!mask.use) return;
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  const bool pressed = g_Engine->Input_IsKeyHeld(kLeftButton);
  // The position is held by reference into the game parameters, so these entries are meant for
  // this one call.
  struct Arrow {
    engQuadSprite* normal;
    engQuadSprite* on;
    const engVector& pos;
    bool can;
  } arrows[] = {
      {mask.left, mask.left_on, mask.pos_left, g_Camera.IsOffsetXPositive()},
      {mask.right, mask.right_on, mask.pos_right, g_Camera.CanScrollX()},
      {mask.top, mask.top_on, mask.pos_top, g_Camera.IsOffsetYNegative()},
      {mask.bottom, mask.bottom_on, mask.pos_bottom, g_Camera.CanScrollY()},
  };
  for (const Arrow& arrow : arrows) {
    if (!arrow.normal) continue;
    engQuadSprite* shown = arrow.normal;
    // The hit test uses the normal sprite even when the pressed one is shown, so the change of
    // look can't make the arrow flicker at its rim.
    if (pressed && arrow.can && arrow.on && ArrowHit(arrow.normal, arrow.pos, x, y))
      shown = arrow.on;
    shown->SetColor(arrow.can ? kWhite : WhiteWithAlpha(128));
    shown->Render(arrow.pos.x, arrow.pos.y);
    shown->SetColor(kWhite);
  }
}

// Completes the last camera move to a whole cell. With cells 60 wide and offsetX 130, a positive
// last delta gives +50, reaching 180, and any other gives -10, back to 120. Vertically the signs
// are mirrored: -130 goes to -180 after a negative delta, otherwise to -120.
bool CMatch3::GetScrollSnap(engVector* correction) {
  // Cell sizes below 1 are refused because they are divisors further down.
  if (!correction || board.cell_width < 1 || board.cell_height < 1) return false;
  const float cw = static_cast<float>(board.cell_width);
  const float ch = static_cast<float>(board.cell_height);
  const float vx = g_ViewTransform.offsetX, vy = g_ViewTransform.offsetY;
  const float sx = cw * std::trunc(vx / cw);
  const float sy = ch * std::trunc(vy / ch);
  // An axis already on a whole cell isn't written, so the caller must set the correction
  // beforehand.
  if (vx != sx) correction->x = g_Camera.lastDelta.x > 0.0f ? cw - std::fabs(sx - vx) : sx - vx;
  if (vy != sy) correction->y = g_Camera.lastDelta.y < 0.0f ? std::fabs(sy - vy) - ch : sy - vy;
  return vy != sy || vx != sx;
}
