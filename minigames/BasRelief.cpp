/*
 * Turns whole sets of pieces by eighths and compares each piece's reading in degrees with its
 * target. Update finds the clicked piece and passes its set numbers to TurnSet, which changes
 * nothing but angles. The completed flag is derived from the angles afterwards, by Render and by
 * LoadState. Angles are held in radians; first_angle and angles are degrees.
 */
#include "minigames/BasRelief.h"

#include <cmath>
#include <cstdlib>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kPi = 3.1415927f;

}  // namespace

CBasRelief::CBasRelief() { game_type = GAME_BAS_RELIEF; }

bool CBasRelief::LoadDescription(const char* path) {
  if (!CTemplateMiniGame::LoadDescription(path)) return false;
  auto& pieces = desc.Sprites_Desc_States;
  for (size_t i = 0; i < pieces.size(); ++i) {
    TSpriteStates& e = pieces[i];
    if (std::abs(e.first_angle) > kMaxStartDegrees) {
      if (g_Engine)
        g_Engine->System_LogRefusal("Relief description %s refused: piece %zu starts at %d degrees",
                                    path, i, e.first_angle);
      return false;
    }
    e.angle = static_cast<float>(e.first_angle) * kPi / 180.0f;
  }
  return true;
}

bool CBasRelief::LoadState(const char* text) {
  if (!SharedLoadAngles(text)) return false;
  solved = PiecesAtTarget();
  return true;
}

// The angle is cut to hundredths before the conversion and the result is cut again: an eighth,
// 0.7853982, becomes 78, and 78 * 1.8 / 3.14 = 44.7 reads as 44. Rounding either step would miss
// targets written for these readings.
int CBasRelief::Degrees(float angle) {
  // Double precision on the single-precision angle: the readings the
  // descriptions are written for.
  int degrees =
      static_cast<int>(std::trunc(std::trunc(static_cast<double>(angle) * 100.0) * 1.8 / 3.14));
  if (degrees >= 360) degrees -= 360;
  return degrees;
}

bool CBasRelief::PiecesAtTarget() const {
  for (const TSpriteStates& e : desc.Sprites_Desc_States)
    if (Degrees(e.angle) != e.angles) return false;
  return true;
}

void CBasRelief::TurnSet(int g) {
  auto& pieces = desc.Sprites_Desc_States;
  if (static_cast<long long>(pieces.size()) < g) return;
  for (TSpriteStates& e : pieces) {
    if (e.mutex != g) continue;
    if (e.rotate != 0.0f) {
      e.angle -= kStep;
      if (e.angle < 0.0f) e.angle += kTurn;
    } else {
      e.angle += kStep;
    }
    // Needed after a backward turn too: adding kTurn to a tiny negative angle can round to kTurn
    // itself, which has to become 0.
    if (e.angle >= kTurn) e.angle -= kTurn;
  }
}

TSpriteStates* CBasRelief::PieceUnder(const engVector& point) {
  auto& pieces = desc.Sprites_Desc_States;
  for (size_t n = pieces.size(); n-- > 0;)
    if (ElementHit(pieces[n], TestSpriteOf(pieces[n]), point, pieces[n].angle)) return &pieces[n];
  return nullptr;
}

void CBasRelief::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  TSpriteStates* over = PieceUnder(engVector(mx, my));
  SetElementCursor(over);
  if (!over || !g_Engine || !g_Engine->Input_KeyWentDown(kLeftButton)) return;
  // Copies: turning never changes the sets, but keep them apart from it.
  const int own = over->mutex, second = over->need_state;
  TurnSet(own);
  // A need_state of 0 means no second set, so set 0 turns only through its own pieces. When both
  // numbers are equal the set turns twice, a quarter in all.
  if (second != 0) TurnSet(second);
}

void CBasRelief::Render() {
  CTemplateMiniGame::Render();
  // Worked out anew at each drawing, so turning a piece away from its target clears the flag
  // again.
  solved = PiecesAtTarget();
}
