/*
 * Keeps a doubly linked list of owned controls and turns each frame's mouse and key state into
 * calls on them. Update reads the input, steps the controls and holds input back while a
 * transition runs; then keys go to focus movement or the focused control, and the mouse to the
 * locked control or the topmost one under the pointer, both through ProcessMouse. The lock, focus
 * and over pointers borrow from the list, so code that removes a control must clear them. Render
 * uses the mouse position stored by the last Update.
 */
#include "engine/ControlList.h"

#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"

namespace {

constexpr int KEY_LBUTTON = 1, KEY_RBUTTON = 2;
constexpr int KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;

bool CanFocus(const engControl* c) { return !c->isStatic && c->visible && c->enabled; }

}  // namespace

engControlList::engControlList() { m_Engine = GetEngineInterface(ENGINE_VERSION); }

engControlList::~engControlList() {
  while (engControl* c = controls) {
    // The head moves on before its control is deleted, because next is read from the control
    // itself.
    controls = c->next;
    std::unique_ptr<engControl> owned(c);
  }
  m_Engine->Interface_Release();
}

engControl* engControlList::Last() const {
  engControl* c = controls;
  while (c && c->next) c = c->next;
  return c;
}

engControl* engControlList::GetControl(int id) const {
  for (engControl* c = controls; c; c = c->next) {
    if (c->id == id) return c;
  }
  return nullptr;
}

void engControlList::AddControl(std::unique_ptr<engControl> control) {
  if (!control) return;
  engControl* c = control.release();
  c->owner = this;
  c->next = nullptr;
  // Last() runs before the control is linked, so an empty list gives a null prev and the control
  // becomes the head.
  c->prev = Last();
  if (c->prev) {
    c->prev->next = c;
  } else {
    controls = c;
  }
}

void engControlList::DeleteControl(int id) {
  engControl* c = GetControl(id);
  if (!c) return;
  if (c->prev) {
    c->prev->next = c->next;
  } else {
    controls = c->next;
  }
  if (c->next) c->next->prev = c->prev;
  // Nothing may keep pointing at a deleted control.
  if (lock == c) lock = nullptr;
  if (focus == c) focus = nullptr;
  if (over == c) over = nullptr;
  std::unique_ptr<engControl> owned(c);
}

void engControlList::MoveControl(int id, float x, float y) {
  if (engControl* c = GetControl(id)) {
    engBoundsRect& r = c->rect;
    // The far edges are computed first, while x1 and y1 still hold the old corner: a box from 10
    // to 30 moved to x = 50 gets x2 = 70.
    r.x2 = x + (r.x2 - r.x1);
    r.y2 = y + (r.y2 - r.y1);
    r.x1 = x;
    r.y1 = y;
  }
}

void engControlList::ShowControl(int id, bool visible) {
  if (engControl* c = GetControl(id)) c->visible = visible;
}

void engControlList::EnableControl(int id, bool enabled) {
  if (engControl* c = GetControl(id)) c->enabled = enabled;
}

void engControlList::SetColor(uint32_t colour) {
  for (engControl* c = controls; c; c = c->next) c->SetColor(colour);
}

void engControlList::Move(float dx, float dy) {
  for (engControl* c = controls; c; c = c->next) {
    c->rect.x1 += dx;
    c->rect.x2 += dx;
    c->rect.y1 += dy;
    c->rect.y2 += dy;
  }
}

void engControlList::Reset() {
  for (engControl* c = controls; c; c = c->next) c->Reset();
  lock = focus = over = nullptr;
}

void engControlList::Enter() {
  for (engControl* c = controls; c; c = c->next) c->StartEnter();
  transition = TRANSITION_ENTER;
}

void engControlList::Leave() {
  for (engControl* c = controls; c; c = c->next) c->StartLeave();
  focus = over = lock = nullptr;
  transition = TRANSITION_LEAVE;
}

int engControlList::GetFocus() const { return focus ? focus->id : 0; }

void engControlList::ChangeFocus(engControl* control) {
  if (focus) focus->OnFocus(false);
  control->OnFocus(true);
  focus = control;
}

void engControlList::SetFocus(int id) {
  engControl* c = GetControl(id);
  // Also covers an unknown id with nothing focused, so focus is non-null in the branch below that
  // clears it.
  if (c == focus) return;
  if (!c) {
    focus->OnFocus(false);
    focus = nullptr;
  } else if (CanFocus(c)) {
    ChangeFocus(c);
  }
}

void engControlList::MoveFocus(bool forwards) {
  engControl* const first = controls;
  engControl* const last = Last();
  int count = 0;
  for (engControl* c = controls; c; c = c->next) ++count;

  // With no focus the search starts at the far end, so the first step runs off the list and wraps
  // to the opposite end: forwards, the first control tried is the head.
  engControl* c = focus ? focus : (forwards ? last : first);
  // Every control is visited at most once, so a list where nothing can take
  // the focus ends the search instead of cycling for ever.
  for (int steps = 0; steps < count; ++steps) {
    c = forwards ? c->next : c->prev;
    if (!c && ((navigationMode & NAV_CYCLED) || !focus)) c = forwards ? first : last;
    // Without NAV_CYCLED the end of the list stops the search; coming back round to the focused
    // control means no other can take it.
    if (!c || c == focus) return;
    if (CanFocus(c)) {
      ChangeFocus(c);
      return;
    }
  }
}

bool engControlList::ProcessMouse(engControl* c) {
  bool result = false;
  if (leftPressed) {
    lock = c;
    SetFocus(c->id);
    result = c->OnLeftButton(true);
  }
  // A right press locks and focuses even when the left press was already reported, but its handler
  // runs only if nothing has reported yet.
  if (rightPressed) {
    lock = c;
    SetFocus(c->id);
    if (!result) result = c->OnRightButton(true);
  }
  if (leftReleased && !result) result = c->OnLeftButton(false);
  if (rightReleased && !result) result = c->OnRightButton(false);
  if (wheel != 0 && !result) result = c->OnWheel(wheel);
  if (!result) result = c->OnMouseMove(mouseX - c->rect.x1, mouseY - c->rect.y1);
  return result;
}

int engControlList::Update(float delta) {
  m_Engine->Input_GetMousePos(&mouseX, &mouseY);
  leftPressed = m_Engine->Input_KeyWentDown(KEY_LBUTTON);
  leftReleased = m_Engine->Input_KeyWentUp(KEY_LBUTTON);
  rightPressed = m_Engine->Input_KeyWentDown(KEY_RBUTTON);
  rightReleased = m_Engine->Input_KeyWentUp(KEY_RBUTTON);
  wheel = m_Engine->Input_GetMouseWheel();

  for (engControl* c = controls; c; c = c->next) c->Update(delta);

  // Keys and mouse stay unhandled until every control is done. A finished leave keeps returning -1
  // on later updates, since transition is reset here only after an enter.
  if (transition != TRANSITION_NONE) {
    for (engControl* c = controls; c; c = c->next) {
      if (!c->IsTransitionDone()) return 0;
    }
    if (transition == TRANSITION_LEAVE) return -1;
    transition = TRANSITION_NONE;
  }

  const int key = m_Engine->Input_GetKey();
  const bool backwards = (key == KEY_LEFT && (navigationMode & NAV_LEFTRIGHT)) ||
                         (key == KEY_UP && (navigationMode & NAV_UPDOWN));
  const bool forwards = (key == KEY_RIGHT && (navigationMode & NAV_LEFTRIGHT)) ||
                        (key == KEY_DOWN && (navigationMode & NAV_UPDOWN));
  if (backwards || forwards) {
    if (!controls) return 0;
    MoveFocus(forwards);
  } else if (key != 0 && key != KEY_LBUTTON && key != KEY_RBUTTON && focus) {
    if (focus->OnKey(key, m_Engine->Input_GetChar())) return focus->id;
  }

  if (lock) {
    engControl* c = lock;
    // The lock ends once both buttons are up, but this update still goes to the locked control, so
    // it hears the release even with the pointer outside it.
    if (!m_Engine->Input_IsKeyHeld(KEY_LBUTTON) && !m_Engine->Input_IsKeyHeld(KEY_RBUTTON)) {
      lock = nullptr;
    }
    return ProcessMouse(c) ? c->id : 0;
  }

  for (engControl* c = Last(); c; c = c->prev) {
    if (!c->enabled || !c->rect.Contains(mouseX, mouseY)) continue;
    if (c != over) {
      if (over) over->OnHover(false);
      over = c;
      c->OnHover(true);
    }
    return ProcessMouse(c) ? c->id : 0;
  }
  if (over) over->OnHover(false);
  over = nullptr;
  return 0;
}

void engControlList::Render() {
  for (engControl* c = controls; c; c = c->next) {
    if (c->visible) c->Render();
  }
  if (cursor && m_Engine->Input_IsMouseOver()) cursor->Render(mouseX, mouseY);
}
