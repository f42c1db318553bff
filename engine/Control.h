// The interface of a control of the engine's control list: what the list
// calls to draw it, step it, and pass it focus, hover, mouse and keys.
#pragma once

#include <cstdint>

#include "engine/BoundsRect.h"

class engControlList;

class engControl {
 public:
  virtual ~engControl() = default;
  virtual void Render() = 0;
  virtual void Update(float delta) = 0;
  virtual void StartEnter() = 0;
  virtual void StartLeave() = 0;
  virtual void Reset() = 0;
  virtual bool IsTransitionDone() = 0;
  virtual void OnFocus(bool focused) = 0;
  virtual void OnHover(bool over) = 0;
  // The handlers answer true when the owner should hear about the event.
  // Mouse positions are relative to the rectangle's top-left.
  virtual bool OnMouseMove(float x, float y) = 0;
  virtual bool OnLeftButton(bool down) = 0;
  virtual bool OnRightButton(bool down) = 0;
  virtual bool OnWheel(int notches) = 0;
  virtual bool OnKey(int key, int chr) = 0;
  virtual void SetColor(uint32_t colour) = 0;

  int id = 0;
  bool isStatic = false;  // never takes focus
  bool visible = true;
  bool enabled = true;
  engBoundsRect rect;
  // Kept by the list that owns the control.
  engControlList* owner = nullptr;
  engControl* next = nullptr;
  engControl* prev = nullptr;
};
