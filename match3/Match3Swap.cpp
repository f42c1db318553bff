// The classic swap: two neighbours glide into each other's place, slowing
// over the second half; a swap without a run goes back unless a click limit
// holds it; the wait for a release; the retry bonus of the cascades after a
// swap.
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "media/SoundManager.h"
#include "world/WorldObjectRegistry.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kSlowFactor = 300.0f;
constexpr float kSlowSpeed = 5040.0f;

void PlaySwapSound() {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    (void)g_SoundManager.Play("swap_counter", false, profile->options.sound_volume, true);
}

bool Alive(CMatch3WorldObject* tile) { return tile && g_WorldObjectRegistry.ContainsObject(tile); }

}  // namespace

void CMatch3::StartSwap(CMatch3WorldObject* a, CMatch3WorldObject* b) {
  // Swaps wait for a running swap and for the falls of the mini policy.
  if ((board.action_state >= 1 && board.action_state <= 4) || !a || !b) return;
  board.action_state = 1;
  PlaySwapSound();
  swap_a = a;
  swap_b = b;
  swap_from_a = a->position;
  swap_from_b = b->position;
  RestTile(a);
  RestTile(b);
  swap_factor = 1000.0f;
  cascade_count = 0;
}

void CMatch3::SwapTilesInMap(CMatch3WorldObject* a, CMatch3WorldObject* b) {
  const int ca = CellOf(a), cb = CellOf(b);
  if (ca == -1 || cb == -1) return;
  board.tiles[ca] = b;
  board.tiles[cb] = a;
}

void CMatch3::UpdateActionState() {
  if (board.action_state == 5) {
    if (!g_Engine->Input_IsKeyHeld(kLeftButton)) board.action_state = 0;
    return;
  }
  if (board.action_state == 3 || board.action_state == 4) {
    board.UpdateFallPhase(g_Engine->Timer_GetFrameDelta());
    return;
  }
  if (board.action_state != 1 && board.action_state != 2) return;
  // 1.
  if (!Alive(swap_a) || !Alive(swap_b)) {
    swap_a = swap_b = nullptr;
    board.action_state = 0;
    return;
  }
  // 2. Full speed over the first half, slower over the second.
  if ((swap_a->position - swap_from_b).Length() < 0.5f * static_cast<float>(board.cell_width)) {
    float slow = kSlowFactor;
    (void)MoveTowards(&swap_factor, &slow, kSlowSpeed);
  }
  // 3.
  const float speed = swap_speed * board.fall_speed * swap_factor / 1000.0f;
  engVector a = swap_a->position, b = swap_b->position;
  const bool movedA = MovePointTowards(&a, &swap_from_b, speed);
  const bool movedB = MovePointTowards(&b, &swap_from_a, speed);
  swap_a->SetPosition(a.x, a.y);
  swap_b->SetPosition(b.x, b.y);
  if (movedA || movedB || board.fall_phase == 4) return;
  // 4.
  if (board.action_state == 2) {
    RestTile(swap_a);
    RestTile(swap_b);
    board.action_state = 0;
    board.selected_tile = nullptr;
    cascade_count = 0;
    return;
  }
  SwapTilesInMap(swap_a, swap_b);
  if (board.FindMatches()) {
    // The swap's own runs are paid; the cascades after it add the bonus.
    ++board.saved.current_clicks;
    board.RemoveMatches();
    ScoreCascade();
    // The removal may have started the falls of the mini policy.
    if (board.action_state == 1) board.action_state = 0;
    board.selected_tile = nullptr;
  } else if (click_limit > 0) {
    ++board.saved.current_clicks;
    board.action_state = 0;
    board.selected_tile = nullptr;
  } else {
    // Without a click limit a dead swap goes back and costs nothing.
    SwapTilesInMap(swap_a, swap_b);
    std::swap(swap_from_a, swap_from_b);
    board.action_state = 2;
    PlaySwapSound();
    swap_factor = 1000.0f;
    cascade_count = 0;
  }
}

void CMatch3::ScoreCascade() {
  if (cascade_count > 0 && board.scoring) board.AddScore(retry_score_coeff * cascade_count);
  ++cascade_count;
}
