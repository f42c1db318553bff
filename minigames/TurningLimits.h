// What the turning games ask of their descriptions, so that every state
// they save reads back and every angle they read as whole degrees fits an
// int: start angles within one turn either way, angles, places and the
// field origin within the range of saved values.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "games/TemplateMiniGame.h"
#include "xml/SpriteStates.h"

inline constexpr int kMaxStartDegrees = 360;

inline bool WithinSavedRange(float value) {
  return std::fabs(value) <= CTemplateMiniGame::kMaxSavedCoordinate;  // NaN fails too
}

inline bool WithinSavedRange(const engVector& point) {
  return WithinSavedRange(point.x) && WithinSavedRange(point.y);
}

// The first element whose angle, or position when asked, is out of that
// range; -1 when none is.
inline int FirstBeyondSavedRange(const std::vector<TSpriteStates>& elements, bool positions) {
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    if (!WithinSavedRange(e.angle) || (positions && !WithinSavedRange(e.position)))
      return static_cast<int>(i);
  }
  return -1;
}
