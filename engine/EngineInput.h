// Input area of the engine object: event queue, key flags, mouse.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "engine/EngineTypes.h"

struct engInputArea {
  std::deque<engInputRecord> queue;     // this frame's events, oldest first
  std::array<uint8_t, 256> keyFlags{};  // 1 went down, 2 went up this frame
  int lastKey = 0;
  int lastChar = 0;
  int wheel = 0;
  int wheelRest = 0;  // wheel motion short of a whole notch, kept for the next message
  float mouseX = 0.0f, mouseY = 0.0f;
  float cursorFactor = 1.0f;
  bool mouseOver = false;
  bool captured = false;
  bool enabled = true;
};
