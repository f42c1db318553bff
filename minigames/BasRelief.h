// The bas-relief (type code 38): pieces grouped into sets by mutex; a click
// on a piece turns every piece of its set, and of the set its need_state
// names, an eighth of a turn (rotate 0 forwards, else backwards). Complete
// while every piece reads its target angles in degrees. Saves the angles.
#pragma once

#include <string>

#include "games/TemplateMiniGame.h"

class CBasRelief : public CTemplateMiniGame {
 public:
  static constexpr float kStep = 0.7853982f;
  static constexpr float kTurn = 6.2831855f;

  CBasRelief();

  void Update(float dt) override;  // 4
  // The template drawing; the completed flag follows the pieces.
  void Render() override;                                          // 8
  std::string SaveState() override { return SharedSaveAngles(); }  // 77
  // The saved angles; the completed flag follows them.
  bool LoadState(const char* text) override;  // 78
  // The template load; each piece starts at its first_angle. False (logged
  // with the file and the piece) for a start beyond a turn either way.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // Every piece of set g turns a step its own way; nothing when the list
  // has fewer than g elements.
  void TurnSet(int g);
  // The angle as the descriptions' degrees read it (eighths as 0, 44, 90,
  // 134, 180, 224, 270, 314).
  static int Degrees(float angle);
  // The topmost piece whose picture, turned as drawn, holds the point (its
  // rotate is the turning direction, not a turn of the picture).
  TSpriteStates* PieceUnder(const engVector& point);
  // Every piece reads its angles (an empty relief does).
  bool PiecesAtTarget() const;
};
