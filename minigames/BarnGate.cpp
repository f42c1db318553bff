/*
 * Lowers bars on a held press and checks them once three rest at the bottom. Update goes through
 * the cycle in a fixed order: take a press, move the lowering bars, judge a settled three, then
 * move the rising ones. The bars refer to elements by index, so LoadDescription rebuilds them for
 * the list it has read. Their states are not saved; RestoreFromRecord works them out from the
 * positions.
 */
#include "minigames/BarnGate.h"

#include <algorithm>
#include <cmath>

#include "app/player/GameProgress.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kLanded = 0.001f;

}  // namespace

CBarnGate::CBarnGate() { game_type = GAME_BARN_GATE; }

bool CBarnGate::LoadDescription(const char* path) {
  bool loaded = CTemplateMiniGame::LoadDescription(path);
  // Indices of this load's elements: a list kept from an earlier load would
  // name elements of another list.
  bars.clear();
  last_pressed = -1;
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex == 0) bars.push_back({static_cast<int>(i), kUp});
  // Every place a bar reaches must read back from a saved state.
  int beyond = FirstBeyondSavedRange(elements, true);
  // The elements are checked where they stand first, then the bars at their lowest place; the
  // first offender found is the one the log names.
  for (const Bar& bar : bars)
    if (beyond < 0 &&
        !WithinSavedRange(elements[static_cast<size_t>(bar.element)].position.y + kDrop))
      beyond = bar.element;
  if (loaded && beyond >= 0) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Bar gate description %s refused: element %d out of range", path,
                                  beyond);
    loaded = false;
  }
  return loaded;
}

bool CBarnGate::RestoreFromRecord(const TGameProgress* record, bool replay) {
  const bool restored = CTemplateMiniGame::RestoreFromRecord(record, replay);
  for (Bar& bar : bars) {
    const TSpriteStates& e = desc.Sprites_Desc_States[static_cast<size_t>(bar.element)];
    // Exact comparison works because a bar that has risen is given start_position itself. A bar
    // saved in mid travel counts as down.
    bar.state = e.position == e.start_position ? kUp : kDown;
  }
  return restored;
}

bool CBarnGate::IsMoving() const {
  return std::any_of(bars.begin(), bars.end(),
                     [](const Bar& bar) { return bar.state == kLowering || bar.state == kRising; });
}

int CBarnGate::CountInState(int state) const {
  return static_cast<int>(std::count_if(bars.begin(), bars.end(),
                                        [state](const Bar& bar) { return bar.state == state; }));
}

bool CBarnGate::CombinationPasses() const {
  // points goes by the order of the bars, not of the elements: points[1] belongs to the second bar
  // even when decoration stands between them in the list.
  if (bars.size() != desc.points.size()) return false;
  for (size_t i = 0; i < bars.size(); ++i) {
    const TSpriteStates& e = desc.Sprites_Desc_States[static_cast<size_t>(bars[i].element)];
    const bool up = e.position == e.start_position;
    // Truncated towards 0: anything between -1 and 1 asks for the bar up.
    const bool wantsUp = std::trunc(desc.points[i].x) == 0.0f;
    if (up != wantsUp) return false;
  }
  return true;
}

void CBarnGate::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  auto& elements = desc.Sprites_Desc_States;
  GetMousePos(&mouse.x, &mouse.y);
  TSpriteStates* over = HitTestElement(mouse, nullptr);
  SetElementCursor(over);

  // With five bars the third lowered one leaves two up, which blocks a fourth. A bar already down
  // may be picked again; it lands in the same frame without moving, but becomes the last pressed.
  if (g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton) && !IsMoving() && over &&
      over->mutex == 0 && CountInState(kUp) > 2) {
    const int index = static_cast<int>(over - elements.data());
    for (size_t b = 0; b < bars.size(); ++b)
      if (bars[b].element == index) {
        bars[b].state = kLowering;
        last_pressed = static_cast<int>(b);
      }
  }

  // The step follows the frame time; a bar lands exactly kDrop below.
  const float step = kStep * FrameSteps(dt);
  // At 2 units a step the 48 units take 24 steps; a last step that would go too far is cut at the
  // bottom.
  for (Bar& bar : bars) {
    if (bar.state != kLowering) continue;
    TSpriteStates& e = elements[static_cast<size_t>(bar.element)];
    const float bottom = e.start_position.y + kDrop;
    if (e.position.y < bottom) e.position.y = std::min(e.position.y + step, bottom);
    // Frame times summed in floats may leave a hair above the bottom.
    if (bottom - e.position.y < kLanded) {
      e.position.y = std::max(e.position.y, bottom);
      bar.state = kDown;
    }
  }

  // Waits until nothing moves, so the three are judged at rest and in the frame the last one
  // lands.
  if (CountInState(kDown) == 3 && !IsMoving()) {
    if (CombinationPasses()) solved = true;
    for (size_t b = 0; b < bars.size(); ++b)
      if (bars[b].state == kDown && static_cast<int>(b) != last_pressed) bars[b].state = kRising;
  }
  // After a success the other two bars are marked as rising but never move, so the gate keeps the
  // places that passed. The mark also keeps IsMoving true, which shuts out further presses.
  if (solved) return;

  for (Bar& bar : bars) {
    if (bar.state != kRising) continue;
    TSpriteStates& e = elements[static_cast<size_t>(bar.element)];
    // The last stretch is an assignment, not a subtraction, so the start is met exactly, as
    // CombinationPasses requires. With a start of 100 and a step of 2, a bar at 104 goes to 102
    // and from there straight to 100.
    if (e.start_position.y < e.position.y - step - kLanded) {
      e.position.y -= step;
    } else {
      bar.state = kUp;
      e.position = e.start_position;
    }
  }
}
