// Input area of the engine object: event queue, key flags, mouse.
#pragma once

struct engInputArea {
  bool enabled = true;
  float mouseX = 0.0f, mouseY = 0.0f;
  float cursorFactor = 1.0f;
};
