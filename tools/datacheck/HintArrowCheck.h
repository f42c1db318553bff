// The hint's arrows on a scene: every state of a placed object that gives an
// arrow point (`arrow_hint_pos`) keeps it on the game's background, where the
// way-out button and the hint can show it.
#pragma once

#include <string>
#include <vector>

struct TGame;
struct THOScene;
struct THidingObjectDesc;

struct THintArrowProblem {
  std::string element;  // the object and state
  std::string message;
};

// The arrow points of the scene's objects (descriptions matched by name,
// ignoring letter case) that lie off the game's background.
std::vector<THintArrowProblem> CheckHintArrows(const TGame& game, const THOScene& scene,
                                               const std::vector<THidingObjectDesc>& descs);
