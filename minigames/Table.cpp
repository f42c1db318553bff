/*
 * Drags a piece over a board picture in steps along one axis. LoadDescription finds the piece and
 * the board, and Update runs the drag: DirectionTo picks the axis, a hit test on the board allows
 * or refuses the step, and TouchTarget and IsPieceHome judge the new place. Positions are relative
 * to the field while hit tests take screen points, so the origin is added before a test and taken
 * off afterwards. The pinned pointer is kept as previous_pointer, so motion is measured from
 * there.
 */
#include "minigames/Table.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/AngleTools.h"
#include "minigames/PinnedPointer.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;

}  // namespace

CTable::CTable() {
  game_type = GAME_TABLE;
  // Starts from the real pointer, so the first Update does not see a jump from (0, 0).
  GetMousePos(&previous_pointer.x, &previous_pointer.y);
  pointer = previous_pointer;
}

// Answers null for -1 or an index past the end, so callers test the pointer instead of the index.
TSpriteStates* CTable::At(int index) {
  auto& elements = desc.Sprites_Desc_States;
  return index >= 0 && static_cast<size_t>(index) < elements.size()
             ? &elements[static_cast<size_t>(index)]
             : nullptr;
}

const TSpriteStates* CTable::At(int index) const { return const_cast<CTable*>(this)->At(index); }

bool CTable::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  piece = board_element = -1;
  state = 0;
  auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].mutex == kBoard) {
      board_element = static_cast<int>(i);
      elements[i].shown = true;
    }
    if (elements[i].mutex == kPiece) piece = static_cast<int>(i);
  }
  const auto refuse = [&](const char* what, int element) {
    if (g_Engine) {
      if (element >= 0)
        g_Engine->System_LogRefusal("Board description %s refused: element %d %s", path, element,
                                    what);
      else
        g_Engine->System_LogRefusal("Board description %s refused: %s", path, what);
    }
    piece = board_element = -1;
    return false;
  };
  // A missing board passes -1 as the element, which makes refuse log the message without an
  // element number.
  if (board_element < 0 || elements[size_t(board_element)].states_sprites.empty())
    return refuse("needs a board (mutex 0) with a picture", board_element);
  // The release shows the piece's picture 1.
  if (piece >= 0 && elements[size_t(piece)].states_sprites.size() < 2)
    return refuse("is a piece (mutex 1) of fewer than two pictures", piece);
  // This check logs for itself, so the indices are cleared here as refuse would do, leaving no
  // piece to drag.
  if (RefusedBeyondSavedRange(elements, true, "Board", "element", path)) {
    piece = board_element = -1;
    return false;
  }
  return loaded;
}

// Splits the turn into four quarters centred on the axes: an offset of (3, 10) has an angle of
// about 1.28 and gives {0, 1}. The quarter around {1, 0} straddles zero and so needs two ranges.
// An angle of exactly 0.7853982 passes the first and the last test and ends as {1, 0}.
engVector CTable::DirectionTo(const engVector& from, const engVector& to) {
  const float a = angle_tools::Direction(to - from);
  // The later test wins on a shared bound.
  engVector direction;
  if (a >= 0.7853982f && a <= 2.3561945f) direction = {0, 1};
  if (a >= 2.3561945f && a <= 3.926991f) direction = {-1, 0};
  if (a >= 3.926991f && a <= 5.497787f) direction = {0, -1};
  if ((a >= 5.497787f && a <= 6.2831855f) || (a >= 0.0f && a <= 0.7853982f)) direction = {1, 0};
  return direction;
}

void CTable::ResetPiece() {
  if (TSpriteStates* p = At(piece)) p->position = p->start_position;
}

bool CTable::AllTargetsHidden() const {
  return std::none_of(desc.Sprites_Desc_States.begin(), desc.Sprites_Desc_States.end(),
                      [](const TSpriteStates& e) { return e.mutex == kTarget && e.shown; });
}

// Stops at the first hit, so one call collects at most one target or sends the piece back once.
bool CTable::TouchTarget(const engVector& at) {
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    // A collected target is gone from the board.
    if (e.mutex != kTarget || !e.shown || !HitTestElement(at, &e)) continue;
    if (desc.type_no_demo != 0)
      e.shown = false;
    else
      ResetPiece();
    return true;
  }
  return false;
}

bool CTable::IsPieceHome() const {
  const TSpriteStates* p = At(piece);
  if (desc.points.empty() || !p) return false;
  const engVector& g = desc.points.front();
  // Both comparisons are strict: for a point of (400, 300), a piece at (401, 300) is not home and
  // one at (401, 301) is.
  return g.x < p->position.x && g.y < p->position.y &&
         (desc.type_no_demo == 0 || AllTargetsHidden());
}

void CTable::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  if (!g_Engine) return;
  GetMousePos(&pointer.x, &pointer.y);
  const engVector d = pointer - previous_pointer;
  TSpriteStates* over = HitTestElement(pointer, nullptr);
  if (over && over->mutex == kPiece) SetElementCursor(over);
  // The state of the button, not its press: moving onto the piece with the button already down
  // picks it up too.
  const bool held = g_Engine->Input_IsKeyHeld(kLeftButton);
  const engVector& origin = board.field_data.position;
  TSpriteStates* p = At(piece);
  TSpriteStates* b = At(board_element);

  if (state == 1) {
    SetGameCursor(*this, -1);
    if (p && (d.x != 0.0f || d.y != 0.0f)) {
      // The piece is drawn at the field origin + its position: every test
      // is made where it is seen.
      const engVector at = origin + p->position;
      // The whole motion's length is spent on the one axis, up to the cap: (3, 4) gives 5 units,
      // (30, 40) gives 20 instead of 50.
      const float w = std::min(d.Length(), kMaxStep);
      const engVector c = at + DirectionTo(at, pointer) * w;
      // Only the piece's position is tested against the board, not its outline; off the board the
      // step is dropped.
      if (b && HitTestElement(c, b)) p->position = c - origin;
      p->position = {std::trunc(p->position.x), std::trunc(p->position.y)};
      pointer = PinPointer(origin + p->position);
      static_cast<void>(TouchTarget(pointer));
      // Asked after TouchTarget, which may have moved the piece back or hidden the last target.
      solved = IsPieceHome();
    }
    if (g_Engine->Input_KeyWentUp(kLeftButton)) {
      SetGameCursor(*this, 0);
      if (p && p->states_sprites.size() >= 2) SetElementState(p, 1);
      state = 0;
    }
  }
  if (state == 0 && held && over) {
    if (over == p) {
      state = 1;
      if (p->states_sprites.size() >= 3) SetElementState(p, 2);
    } else if (over->mutex == kReset) {
      ResetPiece();
    }
  }
  previous_pointer = pointer;
}
