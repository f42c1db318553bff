// The object-action game (type code 18): a hidden-object scene in the
// mini-game window whose goal is its own objects, each clicked through to its
// last state. The base of the field mini-games and so of the puzzle family;
// its Init body serves the differences, pair and revert games as well.
#pragma once

#include "games/FindObject.h"

class CObjectActionGame : public CFindObject {
 public:
  CObjectActionGame();

  // CFindObject's Init, then true whatever it gave.
  bool Init() override;  // 1
  // The hidden-object update, then the completion: every object at its last
  // state, nothing flying and no object running an effect.
  void Update(float dt) override;  // 4
  // The hidden-object render, then this game's objects (not in the inside
  // view, progress state 1) drawn as a window game.
  void Render() override;                                      // 8
  bool IsGoalReached() override;                               // 14
  bool IsCompleted() override { return action_goal_reached; }  // 16
  bool IsListScene() const override { return false; }          // 39
  bool IsActionGoalFlagSet() const override { return action_goal_reached; }

  // Every described object of every field this game owns stands at its last
  // state (objects without a description are ignored; no fields: true).
  bool AllObjectsAtLastState() const;

  // Every object at its last state and the game completed, as the last
  // Update left it; true before the first update.
  bool action_goal_reached = true;
};
