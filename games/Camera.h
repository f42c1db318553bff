// The camera: scrolls the view transform's offset each frame from the mouse
// while a match-3 board runs, by resting the mouse at the screen edges or,
// when the game parameters declare edge arrows, by holding the left button
// on an arrow or dragging with the right button.
#pragma once

#include <cstdint>

#include "engine/Vector.h"
#include "engine/ViewTransform.h"

class CCamera {
 public:
  // The per-frame scroll; nothing while the camera is locked, disabled or
  // the scene is zoomed in.
  void Update();
  // The scroll delta of this frame for the mouse at (x, y); sets moved and
  // snapping.
  engVector GetEdgeScrollDelta(float x, float y);

  // The world is scrolled right of its left edge / below its top edge.
  bool IsOffsetXPositive() const;
  bool IsOffsetYNegative() const;
  // The offset has room left inside the world's bounds (needs a profile).
  bool CanScrollX() const;
  bool CanScrollY() const;

  float edgeMargin = 25.0f;
  float step = 10.0f;                // per frame, before the follow speed limits it
  uint8_t moved = 0;                 // an edge, arrow or drag scroll happened this frame
  uint8_t snapping = 0;              // the game's scroll correction applies this frame
  engVector lastMouse;               // at the end of the previous update
  float speedAccumulator = 1000.0f;  // the strongest follow speed of this scroll
  uint8_t movedBefore = 0;
  engVector lastDelta;  // of the last frame that scrolled (match-3 boards read it)
  // The camera works on the one view transform every drawing goes through.
  CViewTransform& view = g_ViewTransform;

 private:
  // A drag moved the offset itself this frame; the follow adds nothing more.
  bool m_DragApplied = false;
};

extern CCamera g_Camera;
// The follow speed of the offset.
extern float g_CameraSpeed;
