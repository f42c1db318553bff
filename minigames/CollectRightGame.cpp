/*
 * Runs the exchange of two elements as three states: one click picks, a click on another element
 * swaps, and clicks are ignored until both pictures have arrived. The real places change at once;
 * only the drawn ones lag behind.
 */
#include "minigames/CollectRightGame.h"

#include <utility>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kGlideSpeed = 1.0f;  // x 333 units per second

}  // namespace

CCollectRightGame::CCollectRightGame() { game_type = GAME_COLLECT_RIGHT_GAME; }

void CCollectRightGame::SwapPositions(TSpriteStates* a, TSpriteStates* b) {
  if (!a || !b || a == b) return;
  glide_a = a;
  glide_b = b;
  // With a at x 100 and b at x 300, a belongs at 300 from now on while its collect_position still
  // says 100; the glide closes that gap.
  std::swap(a->position, b->position);
}

void CCollectRightGame::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  // Without this edge test one long press would pick an element and drop it again on the next
  // frame.
  const bool newPress = held && !was_held;
  switch (state) {
    case kIdle:
      if (!newPress) break;
      held_element = HitTestElement(pointer, nullptr);
      if (held_element) state = kPicked;
      break;
    case kPicked:
      if (!newPress) break;
      if (TSpriteStates* other = HitTestElement(pointer, nullptr); other && other != held_element) {
        SwapPositions(held_element, other);
        held_element = nullptr;
        state = kGliding;
      } else {
        held_element = nullptr;
        state = kIdle;
      }
      break;
    case kGliding:
      if (glide_a && glide_b) {
        // Both moves are made before the test, since joining the calls with || would hold back the
        // second picture.
        const bool movedA =
            MovePointTowards(&glide_a->collect_position, &glide_a->position, kGlideSpeed);
        const bool movedB =
            MovePointTowards(&glide_b->collect_position, &glide_b->position, kGlideSpeed);
        if (movedA || movedB) break;
      }
      glide_a = glide_b = nullptr;
      state = kIdle;
      break;
    default:
      break;
  }
  was_held = held;
}
