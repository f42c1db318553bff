// The camera's view transform: the scroll offset and zoom that map world
// coordinates (positions in a scene background) to logical screen coordinates.
#pragma once

#include "engine/Vector.h"

class CViewTransform {
 public:
  // Screen point of a world point: (x * scale - offset x, y * scale + offset y).
  engVector ToScreen(const engVector& world) const;
  // World point of a screen point: ((x + offset x) / scale, (y - offset y) / scale).
  engVector ToWorld(const engVector& screen) const;
  void Reset(int screenWidth, int screenHeight);

  int width = 0;
  int height = 0;
  float scale = 1.0f;
  float offsetX = 0.0f;  // 0 or more: 0 is the left edge of the world
  float offsetY = 0.0f;  // 0 or less: 0 is the top edge of the world
  float extent = 10000.0f;
  float boundX = 10000.0f;  // world width
  float boundY = 10000.0f;  // world height
};

extern CViewTransform g_ViewTransform;

// Sets the view offset of g_ViewTransform for the life of the object and puts
// it back after.
class CViewOffsetHold {
 public:
  explicit CViewOffsetHold(const engVector& offset)
      : m_X(g_ViewTransform.offsetX), m_Y(g_ViewTransform.offsetY) {
    g_ViewTransform.offsetX = offset.x;
    g_ViewTransform.offsetY = offset.y;
  }
  ~CViewOffsetHold() {
    g_ViewTransform.offsetX = m_X;
    g_ViewTransform.offsetY = m_Y;
  }
  CViewOffsetHold(const CViewOffsetHold&) = delete;
  CViewOffsetHold& operator=(const CViewOffsetHold&) = delete;

 private:
  float m_X, m_Y;
};
