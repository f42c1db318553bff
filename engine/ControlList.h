// The engine's small GUI manager: owned controls with mouse hit testing, a
// mouse-capturing control, arrow-key focus, enter and leave transitions, and
// a cursor sprite drawn at the mouse position.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Control.h"

class Engine_Impl;
class engQuadSprite;

// Navigation mode bits.
enum : int { NAV_LEFTRIGHT = 1, NAV_UPDOWN = 2, NAV_CYCLED = 4 };
// Transitions.
enum : int { TRANSITION_NONE = 0, TRANSITION_LEAVE = 1, TRANSITION_ENTER = 2 };

class engControlList {
 public:
  engControlList();
  // Deletes every control.
  ~engControlList();
  engControlList(const engControlList&) = delete;
  engControlList& operator=(const engControlList&) = delete;

  // Null: no cursor. The sprite is not owned.
  void SetCursor(engQuadSprite* sprite) { cursor = sprite; }
  void SetFocus(int id);
  void Enter();
  void Leave();
  // The id of a control that reported something, 0 for nothing, -1 once a
  // leave transition has finished.
  int Update(float delta);
  void Render();

  // Appended last, so it is drawn on top and hit first.
  void AddControl(std::unique_ptr<engControl> control);
  void DeleteControl(int id);
  engControl* GetControl(int id) const;
  // Moves the rectangle's top-left to (x, y), keeping its size.
  void MoveControl(int id, float x, float y);
  void ShowControl(int id, bool visible);
  void EnableControl(int id, bool enabled);
  void SetNavigationMode(int mode) { navigationMode = mode; }
  void SetColor(uint32_t colour);
  void Reset();
  void Move(float dx, float dy);
  // 0 without focus.
  int GetFocus() const;

  engControl* controls = nullptr;  // first of the owned list; the last is topmost
  engControl* lock = nullptr;      // took a button press; has the mouse until release
  engControl* focus = nullptr;
  engControl* over = nullptr;
  int navigationMode = 0;
  int transition = TRANSITION_NONE;
  engQuadSprite* cursor = nullptr;
  float mouseX = 0.0f, mouseY = 0.0f;
  int wheel = 0;
  bool leftPressed = false, leftReleased = false;
  bool rightPressed = false, rightReleased = false;

 private:
  engControl* Last() const;
  void MoveFocus(bool forwards);
  void ChangeFocus(engControl* control);
  // Passes this update's mouse to the control; true when it reported.
  bool ProcessMouse(engControl* control);

  Engine_Impl* m_Engine = nullptr;
};
