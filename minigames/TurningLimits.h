// What the turning games ask of their descriptions, so that every state
// they save reads back and every angle they read as whole degrees fits an
// int: start angles within one turn either way, angles, places and the
// field origin within the range of saved values, grids of at least one
// step a turn.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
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

// True, logged as the game's refusal of the description at the path with
// the piece's number, when an element's angle (or place, when asked) is
// beyond the saved range.
inline bool RefusedBeyondSavedRange(const std::vector<TSpriteStates>& elements, bool positions,
                                    const char* game, const char* piece, const char* path) {
  const int beyond = FirstBeyondSavedRange(elements, positions);
  if (beyond < 0) return false;
  if (g_Engine)
    g_Engine->System_LogRefusal("%s description %s refused: %s %d out of range", game, path, piece,
                                beyond);
  return true;
}

// The same for an element of fewer than one step a turn (angles): its grid
// would divide by zero.
inline bool RefusedWithoutSteps(const std::vector<TSpriteStates>& elements, const char* game,
                                const char* piece, const char* path) {
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].angles >= 1) continue;
    if (g_Engine)
      g_Engine->System_LogRefusal("%s description %s refused: %s %zu has %d steps a turn", game,
                                  path, piece, i, elements[i].angles);
    return true;
  }
  return false;
}
