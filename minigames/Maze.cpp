/*
 * Plays a ball falling through the gaps of a board that the player turns. Update first reduces the
 * input to a direction or a reset, then plays the frame in small parts, dropping the ball and
 * turning the board in each. IsOnBoard answers both collision questions by testing the board
 * picture's pixels, directly for the fall and through CoversBall for the turn. The board and ball
 * are found by indices that LoadDescription sets, and the saved state relies on the order of the
 * elements.
 */
#include "minigames/Maze.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "games/GameType.h"
#include "minigames/TurningLimits.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kHitAlpha = 0.1f;
constexpr float kPi = 3.1415927f, kTurn = 6.2831855f;

// The direction of the offset, in [0, 2 pi).
float Direction(const engVector& d) {
  float a = std::atan2(d.y, d.x);
  if (a < 0.0f) a += kTurn;
  return a;
}

}  // namespace

CMaze::CMaze() {
  game_type = GAME_MAZE;
  GetMousePos(&previous_mouse.x, &previous_mouse.y);
}

bool CMaze::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  // Cleared even when the load failed, so no index into the previous element list survives. The
  // loop keeps the last match of each kind.
  board_index = ball_index = -1;
  pressed.clear();
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].mutex == kBoard) board_index = static_cast<int>(i);
    if (elements[i].mutex == kBall) ball_index = static_cast<int>(i);
  }
  if (!loaded) return false;
  // Entry 0 of points and the board are read every frame.
  // Places and the angle are saved: each must read back.
  if (const int beyond = FirstBeyondSavedRange(elements, true); beyond >= 0) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Maze description %s refused: element %d out of range", path,
                                  beyond);
    return false;
  }
  const char* missing = board_index < 0       ? "board (mutex 0)"
                        : desc.points.empty() ? "points"
                                              : nullptr;
  if (missing) {
    if (g_Engine) g_Engine->System_LogRefusal("Maze description %s refused: no %s", path, missing);
    return false;
  }
  return true;
}

bool CMaze::IsOnBoard(const engVector& point) const {
  if (board_index < 0) return false;
  // This local hides the member board, whose field position Update adds; here the point is already
  // a field position.
  const TSpriteStates& board = desc.Sprites_Desc_States[static_cast<size_t>(board_index)];
  if (board.states_sprites.empty() || !board.states_sprites.front()) return false;
  const engQuadSprite* picture = board.states_sprites.front();
  const engVector d = point - board.position;
  const float c = std::cos(board.angle), s = std::sin(board.angle);
  // Turns the offset back by the board's angle to reach the unturned picture. At a quarter turn an
  // offset of (0, 10) becomes (10, 0), and the hot spot then makes it a picture position.
  const engVector back(d.x * c + d.y * s, -d.x * s + d.y * c);
  return SpriteAlphaHitTest(picture, back + engVector(picture->hotX, picture->hotY), 0.0f,
                            kHitAlpha, false, true, true);
}

// For a ball at (400, 300) this tests (397, 290) and (403, 290). The fall tests the ball's own
// position instead, so a board that merely carries the ball from below does not block the turn.
bool CMaze::CoversBall(const engVector& p) const {
  return IsOnBoard(engVector(p.x - 3.0f, p.y - 10.0f)) ||
         IsOnBoard(engVector(p.x + 3.0f, p.y - 10.0f));
}

void CMaze::Turn(float by) {
  if (board_index >= 0) desc.Sprites_Desc_States[static_cast<size_t>(board_index)].angle += by;
}

void CMaze::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  auto& elements = desc.Sprites_Desc_States;
  TSpriteStates* disc = board_index >= 0 ? &elements[static_cast<size_t>(board_index)] : nullptr;
  TSpriteStates* ball = ball_index >= 0 ? &elements[static_cast<size_t>(ball_index)] : nullptr;

  engVector mouse;
  GetMousePos(&mouse.x, &mouse.y);
  float direction = 0.0f;
  bool reset = false;
  if (g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton)) {
    TSpriteStates* e = HitTestElement(mouse, nullptr);
    SetElementCursor(e);
    const engVector switches = desc.points.empty() ? engVector() : desc.points.front();
    auto press = [&](TSpriteStates* element) {
      element->shown = false;
      const int index = static_cast<int>(element - elements.data());
      // A hold can press the same element in several frames, but its index is listed once.
      if (std::find(pressed.begin(), pressed.end(), index) == pressed.end())
        pressed.push_back(index);
    };
    if (e && e->mutex == kClockwise && switches.x != 0.0f) {
      press(e);
      direction = 1.0f;
    } else if (e && e->mutex == kAnticlockwise && switches.x != 0.0f) {
      press(e);
      direction = -1.0f;
    } else if (e && e->mutex == kBoard && switches.y != 0.0f && disc) {
      const engVector centre = board.field_data.position + disc->position;
      float a1 = Direction(mouse - centre);
      float a0 = Direction(previous_mouse - centre);
      // Adds a turn to the angle that has crossed zero, so the two compare rightly: from 0.1 to
      // 6.2, a0 becomes 6.38 and the direction is -1, not 1.
      if (a0 < kPi / 2.0f && a1 > 3.0f * kPi / 2.0f) a0 += kTurn;
      if (a1 < kPi / 2.0f && a0 > 3.0f * kPi / 2.0f) a1 += kTurn;
      // The drag gives just a direction; the board turns at its fixed step however fast the
      // pointer moves.
      if (a0 < a1) direction = 1.0f;
      if (a0 > a1) direction = -1.0f;
    } else if (e && e->mutex == kReset) {
      reset = true;
    }
  } else {
    for (const int i : pressed) elements[static_cast<size_t>(i)].shown = true;
    pressed.clear();
  }
  previous_mouse = mouse;

  // The frame is played as the frames of 60 a second it spans: each lets
  // the ball fall, then turns the board one step, undone when it would
  // cover the ball. A slow frame so neither skips a gap passing under the
  // ball nor carries a wall past it.
  for (float left = disc ? FrameSteps(dt) : 0.0f; left > 0.0f;) {
    // A frame worth 2.4 steps is played as 1, 1 and 0.4, and the ball can fall 3, 3 and 1.2 units.
    // Without a board left starts at 0, so disc is not null in here.
    const float part = std::min(left, 1.0f);
    left -= part;
    // The limit keeps a ball that has left the board at a coordinate a saved state can hold.
    if (ball && !IsOnBoard(ball->position) && ball->position.y < kMaxSavedCoordinate)
      ball->position.y = std::min(ball->position.y + kFall * part, kMaxSavedCoordinate);
    if (direction == 0.0f) continue;
    const float before = disc->angle;
    Turn(direction * step * part);
    // Undoes this part alone; a later part may turn again once the ball has fallen further.
    if (ball && CoversBall(ball->position)) disc->angle = before;
  }
  // Held, the reset keeps the ball at its start.
  if (reset) {
    // Comes after the loop so that it overrides this frame's fall and turn.
    if (disc) disc->angle = 0.0f;
    if (ball) ball->position = ball->start_position;
  }
  // Worked out anew in each frame, so a reset ball makes it false again; without a ball it stays
  // false.
  solved = ball && ball->position.y > kSolvedBelow;
}

std::string CMaze::SaveState() {
  TSerializeEngVectorArray state;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) state.eng_vec_array.push_back(e.position);
  const float angle =
      board_index >= 0 ? desc.Sprites_Desc_States[static_cast<size_t>(board_index)].angle : 0.0f;
  state.eng_vec_array.emplace_back(angle, 0.0f);
  return WriteStateText(state);
}

bool CMaze::LoadState(const char* text) {
  TSerializeEngVectorArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& elements = desc.Sprites_Desc_States;
  const auto& saved = state.eng_vec_array;
  const size_t count = std::min(elements.size(), saved.size());
  // The values are checked before the first is written, so a refusal leaves the elements as they
  // were. With 7 elements, entry 7 holds the angle in x; a shorter list leaves the remaining
  // elements and the angle alone.
  for (size_t i = 0; i < count; ++i)
    if (!WithinSavedRange(saved[i])) return false;
  const bool hasAngle = saved.size() > elements.size();
  if (hasAngle && !WithinSavedRange(saved[elements.size()].x)) return false;
  for (size_t i = 0; i < count; ++i) elements[i].position = elements[i].collect_position = saved[i];
  if (hasAngle && board_index >= 0)
    elements[static_cast<size_t>(board_index)].angle = saved[elements.size()].x;
  pressed.clear();
  return true;
}
