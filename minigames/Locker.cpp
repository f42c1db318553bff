/*
 * Runs a lock of pins that are switched on and off by clicks and compared with a fixed
 * combination. Loading builds one cell for each point and lends it the pictures of the element for
 * its half; Update switches cells and handles the reset lever; Render draws the cells that are on
 * and sets solved. Only the first kLockCells cells count towards the limit, the reset and the
 * combination.
 */
#include "minigames/Locker.h"

#include <algorithm>
#include <cstdint>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "games/GameType.h"
#include "world/WindowState.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"
#include "xml/StateText.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kHitAlpha = 0.1f;

engQuadSprite* DrawnPicture(const TSpriteStates& e) {
  return e.states_sprites.empty() ? nullptr : e.states_sprites.front();
}

// Returns false in each case, so a load can log its reason and fail in one statement.
bool Refuse(const char* path, const char* reason) {
  if (g_Engine) g_Engine->System_LogRefusal("Locker description %s refused: %s", path, reason);
  return false;
}

}  // namespace

CLocker::CLocker() { game_type = GAME_LOCKER; }

bool CLocker::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  // The elements are read again at every load: pictures point into them.
  cells.assign(desc.points.size(), TLockerCell{});
  for (size_t i = 0; i < cells.size(); ++i) cells[i].position = desc.points[i];
  reset_picture = nullptr;
  reset_position = engVector();
  bool hasReset = false;
  // With 24 points, cells 0 to 11 take their pictures from the first-half element and 12 to 23
  // from the other. With an odd count the extra cell falls in the second half.
  const size_t half = cells.size() / 2;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.mutex == kFirstHalf || e.mutex == kSecondHalf) {
      const size_t from = e.mutex == kFirstHalf ? 0 : half;
      const size_t to = e.mutex == kFirstHalf ? half : cells.size();
      for (size_t i = from; i < to; ++i) {
        cells[i].picture = DrawnPicture(e);
        cells[i].hit = e.hit_sprite;
      }
    } else if (e.mutex == kResetButton) {
      reset_position = e.position;
      reset_picture = DrawnPicture(e);
      hasReset = true;
    }
  }
  // The cells and the lever are filled in before this test, so they match the description just
  // read even when the load fails.
  if (!loaded) return false;
  if (cells.size() < static_cast<size_t>(kLockCells))
    return Refuse(path, "fewer than 24 points (pins)");
  if (!hasReset) return Refuse(path, "no element of mutex 2 (the reset lever)");
  return true;
}

int CLocker::CountOffCells() const {
  // The smaller size keeps the count within the list when there are too few points.
  const size_t n = std::min(cells.size(), static_cast<size_t>(kLockCells));
  return static_cast<int>(std::count_if(cells.begin(), cells.begin() + static_cast<long>(n),
                                        [](const TLockerCell& c) { return !c.on; }));
}

void CLocker::ResetCells() {
  const size_t n = std::min(cells.size(), static_cast<size_t>(kLockCells));
  for (size_t i = 0; i < n; ++i) cells[i].on = true;
}

bool CLocker::IsOpenPattern() const {
  if (cells.size() < static_cast<size_t>(kLockCells)) return false;
  for (size_t i = 0; i < static_cast<size_t>(kLockCells); ++i)
    if (cells[i].on != kCombination[i]) return false;
  return true;
}

bool CLocker::PictureHolds(const engQuadSprite* picture, const engVector& at,
                           const engVector& point) const {
  if (!picture) return false;
  // The hot spot is taken off to find the picture's corner, and the test then works from that
  // corner. With the field at (100, 50), a pin at (20, 30) and a hot spot of (5, 5), the corner is
  // (115, 75), and a pointer at (120, 80) tests (5, 5).
  const engVector corner = board.field_data.position + at - engVector(picture->hotX, picture->hotY);
  return SpriteAlphaHitTest(picture, point - corner, 0.0f, kHitAlpha, false, true, true);
}

void CLocker::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  if (TSpriteStates* under = HitTestElement(pointer, nullptr); under && !under->cursor.empty())
    SetElementCursor(under);
  if (!g_Engine || !g_Engine->Input_KeyWentUp(kLeftButton)) return;
  for (size_t i = 0; i < cells.size(); ++i) {
    TLockerCell& cell = cells[i];
    // The hit picture is tested whether the pin is on or off, so a pin that is no longer drawn can
    // still be clicked back.
    if (!PictureHolds(cell.hit, cell.position, pointer)) continue;
    // Switching on is never refused; switching off needs a free place under kMaxOff. At the limit
    // the click changes nothing.
    if (!cell.on) {
      cell.on = true;
    } else if (CountOffCells() < kMaxOff) {
      cell.on = false;
    }
    // The first cell holding the pointer takes the click, even where a later one overlaps it.
    break;
  }
  // Tested after the pins, so where the lever overlaps a pin the reset has the last word.
  if (PictureHolds(reset_picture, reset_position, pointer)) ResetCells();
}

void CLocker::Render() {
  const int alpha = std::clamp(g_WindowOpenness, 0, 255);
  const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
  const engVector& origin = board.field_data.position;
  for (const TLockerCell& cell : cells) {
    if (!cell.on || !cell.picture) continue;
    const engVector at = origin + cell.position;
    DrawSpriteEx(cell.picture, at.x, at.y, 0.0f, 1.0f, 1.0f, &colour, nullptr);
  }
  if (reset_picture) {
    const engVector at = origin + reset_position;
    DrawSpriteEx(reset_picture, at.x, at.y, 0.0f, 1.0f, 1.0f, &colour, nullptr);
  }
  // The combination is judged at each drawing, so a click shows in solved once the cells are next
  // drawn.
  solved = IsOpenPattern();
}

std::string CLocker::SaveState() {
  TSerializeIntArray state;
  for (const TLockerCell& cell : cells) state.int_array.push_back(cell.on ? 1 : 0);
  return WriteStateText(state);
}

bool CLocker::LoadState(const char* text) {
  TSerializeIntArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  const auto& saved = state.int_array;
  if (saved.size() != cells.size()) return false;
  // Counts the saved pins that are off, to hold a restored state to the same limit as clicks.
  int in = 0;
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i] != 0 && saved[i] != 1) return false;
    if (i < static_cast<size_t>(kLockCells) && saved[i] == 0) ++in;
  }
  if (in > kMaxOff) return false;
  // Cells are written only after the whole text has passed, so a refused one leaves the pins as
  // they were.
  for (size_t i = 0; i < saved.size(); ++i) cells[i].on = saved[i] == 1;
  solved = IsOpenPattern();
  return true;
}
