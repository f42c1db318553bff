/*
 * Runs a slider puzzle frame by frame: Update finds the element under the pointer, sets its look,
 * then takes one drag through idle, dragging and dropped. Sliders are remembered as indices into
 * the element list and turned back into pointers by At, which gives null for -1. Only the drop
 * works out whether the puzzle is solved.
 */
#include "minigames/HeightControlGame.h"

#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;

}  // namespace

CHeightControlGame::CHeightControlGame() {
  game_type = GAME_HEIGHT_CONTROL_GAME;
  GetMousePos(&last_pointer.x, &last_pointer.y);
}

CHeightControlGame::~CHeightControlGame() { LockHintButton(false); }

TSpriteStates* CHeightControlGame::At(int index) {
  auto& elements = desc.Sprites_Desc_States;
  return index >= 0 && static_cast<size_t>(index) < elements.size()
             ? &elements[static_cast<size_t>(index)]
             : nullptr;
}

bool CHeightControlGame::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  guard_start_ms = NowMs();
  drag_state = kIdle;
  dragged = hovered = -1;
  if (RefusedBeyondSavedRange(desc.Sprites_Desc_States, true, "Height", "element", path))
    return false;
  return loaded;
}

bool CHeightControlGame::LoadState(const char* text) {
  if (!SharedLoadElementPositions(text)) return false;
  for (TSpriteStates& e : desc.Sprites_Desc_States)
    SetElementState(&e, IsAtTarget(e) ? kAtTarget : kNormal);
  return true;
}

bool CHeightControlGame::AllAtTarget() const {
  return std::all_of(desc.Sprites_Desc_States.begin(), desc.Sprites_Desc_States.end(),
                     [](const TSpriteStates& e) { return IsAtTarget(e); });
}

void CHeightControlGame::Update(float /*dt*/) {
  LockHintButton(true);
  if (NowMs() - guard_start_ms < kGuardMs || !g_Engine) return;
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  TSpriteStates* over = HitTestElement(pointer, nullptr);
  SetElementCursor(over);
  // Look 3 is left alone here and below, so a slider resting at its target keeps that look while
  // the pointer passes over it.
  if (over && over->state_number < kHover) SetElementState(over, kHover);
  TSpriteStates* before = At(hovered);
  if (before && before != over && before->state_number < kAtTarget)
    SetElementState(before, kNormal);
  hovered = over ? static_cast<int>(over - desc.Sprites_Desc_States.data()) : -1;

  if (drag_state == kIdle && over && g_Engine->Input_KeyWentDown(kLeftButton)) {
    dragged = hovered;
    drag_state = kDragging;
    last_pointer = pointer;
  }
  TSpriteStates* slider = At(dragged);
  if (drag_state == kDragging) {
    if (slider) {
      const float y = slider->position.y + (pointer.y - last_pointer.y);
      // A step out of range is skipped whole, not cut to the limit, while last_pointer still moves
      // on. With a max_height of 200, a slider at 195 pulled by 10 stays at 195, and pulling back
      // by 10 takes it to 185.
      if (slider->min_height < y && y < slider->max_height) slider->position.y = y;
    }
    last_pointer = pointer;
    if (g_Engine->Input_KeyWentUp(kLeftButton)) drag_state = kDropped;
  }
  // Runs in the same frame as the release, after that frame's last motion has been applied.
  if (drag_state == kDropped) {
    if (slider) SetElementState(slider, IsAtTarget(*slider) ? kAtTarget : kNormal);
    dragged = -1;
    drag_state = kIdle;
    solved = AllAtTarget();
  }
}
