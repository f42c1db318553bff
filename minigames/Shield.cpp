/*
 * Moves sliders sideways, either by dragging one or by holding one of its arrow buttons, with an
 * element's mutex deciding which role it plays. Each Update hit-tests the pointer, settles the
 * hover look, and then moves the slider that the drag or the hovered arrow names.
 * RefreshSliderButtons follows every move so that the arrows show the limits, and the release asks
 * AreSlidersInRange for the result. The drag is measured against previous_pointer, so each frame
 * must store the pointer at its end.
 */
#include "minigames/Shield.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/AngleTools.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;

bool IsSlider(const TSpriteStates& e) { return e.mutex >= 0 && e.mutex < CShield::kSliders; }

// An element without a first picture counts as having its hot spot at 0.
float HotX(const TSpriteStates& e) {
  return e.states_sprites.empty() || !e.states_sprites.front() ? 0.0f
                                                               : e.states_sprites.front()->hotX;
}

}  // namespace

CShield::CShield() {
  game_type = GAME_SHIELD;
  // Starting from the real pointer keeps the first frame from seeing a jump from the origin.
  GetMousePos(&previous_pointer.x, &previous_pointer.y);
}

CShield::~CShield() { LockHintButton(false); }

TSpriteStates* CShield::At(int index) {
  auto& elements = desc.Sprites_Desc_States;
  return index >= 0 && static_cast<size_t>(index) < elements.size()
             ? &elements[static_cast<size_t>(index)]
             : nullptr;
}

bool CShield::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  // These are indices into the element list, which the load has just renewed, so old values could
  // name other elements.
  hovered = dragged = -1;
  state = 0;
  auto& elements = desc.Sprites_Desc_States;
  // Degrees become radians: a first_angle of 90 gives about 1.571.
  for (TSpriteStates& e : elements)
    if (e.mutex == 0) e.angle = static_cast<float>(e.first_angle) * angle_tools::kPi / 180.0f;
  // Sliders stop on the limits: they must read back from a saved state.
  if (!desc.points.empty() && !WithinSavedRange(desc.points.front())) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Shield description %s refused: points entry 0 out of range",
                                  path);
    return false;
  }
  if (RefusedBeyondSavedRange(elements, true, "Shield", "element", path)) return false;
  return loaded;
}

// A slider at 120 whose hot spot is 20 has its left edge at 100.
float CShield::LeftEdge(const TSpriteStates& slider) { return slider.position.x - HotX(slider); }

TSpriteStates* CShield::FindSlider(int m) {
  for (TSpriteStates& e : desc.Sprites_Desc_States)
    if (e.mutex == m) return &e;
  return nullptr;
}

// Compares for equality because Update sets a slider onto its limit, not near it. With limits x
// 500 and y 100 and a width of 40, the left arrow is disabled at a left edge of 60 and the right
// one at 500.
void CShield::RefreshSliderButtons(TSpriteStates& slider) {
  if (desc.points.empty() || slider.states_sprites.empty() || !slider.states_sprites.front())
    return;
  const engVector& p = desc.points.front();
  const float w = slider.states_sprites.front()->width;
  const float left = LeftEdge(slider);
  const int m = slider.mutex;
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.mutex == (m + 1) * kFirstButton)
      SetElementState(&e, left == p.y - w ? kDisabled : kNormal);
    if (e.mutex == (m + 1) * kFirstButton + 1)
      SetElementState(&e, left == p.x ? kDisabled : kNormal);
  }
}

// Despite their names, min_height and max_height bound the x position here, both ends included.
// The position itself is tested, not the left edge.
bool CShield::AreSlidersInRange() const {
  for (const TSpriteStates& e : desc.Sprites_Desc_States)
    if (e.mutex < kTested && !(e.min_height <= e.position.x && e.position.x <= e.max_height))
      return false;
  return true;
}

void CShield::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  LockHintButton(true);
  if (!g_Engine) return;
  const bool held = g_Engine->Input_IsKeyHeld(kLeftButton);
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  const float dx = pointer.x - previous_pointer.x;
  TSpriteStates* over = HitTestElement(pointer, nullptr);
  SetElementCursor(over);

  auto& elements = desc.Sprites_Desc_States;
  TSpriteStates* before = At(hovered);
  if (over && over->mutex >= kFirstButton && over->state_number != kDisabled) {
    // A button left straight for another one loses its hover look too.
    if (before && before != over && before->state_number != kDisabled)
      SetElementState(before, kNormal);
    hovered = static_cast<int>(over - elements.data());
    SetElementState(over, kHover);
  } else {
    if (before && before->state_number != kDisabled) SetElementState(before, kNormal);
    hovered = -1;
  }

  // Tests the held button, not the moment of pressing, so a press begun on empty ground starts
  // once the pointer reaches an enabled element. The dragged index keeps the slider moving after
  // the pointer has left it.
  if (state == 0 && held && over && over->state_number != kDisabled) {
    state = 1;
    if (IsSlider(*over)) dragged = static_cast<int>(over - elements.data());
  }
  TSpriteStates* button = At(hovered);
  if (state == 1 && held) {
    TSpriteStates* slider = At(dragged);
    // The arrow names its slider by integer division: 301 gives (301 - 100) / 100 = 2, and 301 %
    // 100 = 1 means right, while 300 means left.
    if (!slider && button) slider = FindSlider((button->mutex - kFirstButton) / kFirstButton);
    if (slider && !desc.points.empty()) {
      const engVector& p = desc.points.front();
      const float w = slider->states_sprites.empty() || !slider->states_sprites.front()
                          ? 0.0f
                          : slider->states_sprites.front()->width;
      // A held arrow moves at the same speed at any frame rate.
      float h = kArrowStep * FrameSteps(dt);
      int direction = button ? button->mutex % kFirstButton : -1;
      // Pointer motion overrides an arrow's direction and step during a drag. A dragged slider
      // with a still pointer and no arrow under it stays put.
      if (dragged >= 0 && dx < 0.0f) {
        direction = 0;
        h = -dx;
      } else if (dragged >= 0 && dx > 0.0f) {
        direction = 1;
        h = dx;
      }
      // The limits hold the left edge, wherever the hot spot stands.
      const float hot = HotX(*slider);
      const float left = LeftEdge(*slider);
      // A step past the limit lands on it: with p.x 300, a left edge of 290 and a step of 20, the
      // edge stops at 300. Adding the hot spot turns the edge back into a position.
      if (direction == 1) slider->position.x = left + h <= p.x ? slider->position.x + h : p.x + hot;
      if (direction == 0)
        slider->position.x = left + w - h >= p.y ? slider->position.x - h : p.y - w + hot;
      // Must precede the pressed look, so that an arrow whose slider has just reached the limit
      // stays disabled.
      RefreshSliderButtons(*slider);
      if (button && button->state_number != kDisabled) SetElementState(button, kPressed);
    }
  }
  // Follows the move, so the result includes the motion of this last frame's position and not a
  // half-finished drag.
  if (state == 1 && g_Engine->Input_KeyWentUp(kLeftButton)) {
    state = 0;
    solved = AreSlidersInRange();
    hovered = dragged = -1;
  }
  // Stored in idle frames too, so a new drag starts with one frame's motion, not the distance
  // since the last drag.
  previous_pointer = pointer;
}
