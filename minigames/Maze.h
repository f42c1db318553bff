// The tilting maze (type code 34): a board (the last mutex 0 element) the
// player turns with two buttons (mutex 3 clockwise, 5 anticlockwise; on
// when points entry 0's x is not 0) or by dragging round it (on when its y
// is not 0), and a ball (the last mutex 1) that falls through the board's
// transparent pixels. A turn that would bring the board onto the points
// just above the ball is undone. Mutex 6 resets. Solved once the ball is
// below 700. Saves the element positions and then the board's angle.
#pragma once

#include <string>
#include <vector>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

class CMaze : public CTemplateMiniGame {
 public:
  static constexpr int kBoard = 0, kBall = 1, kClockwise = 3, kAnticlockwise = 5, kReset = 6;
  static constexpr float kTurnStep = 0.03f;  // radians per frame at 60 a second
  static constexpr float kFall = 3.0f;       // units per frame at 60 a second
  static constexpr float kSolvedBelow = 700.0f;

  CMaze();

  void Update(float dt) override;  // 4
  // Every element's position, then one entry (board angle, 0).
  std::string SaveState() override;  // 77
  // The positions of the common prefix and the angle when present; false,
  // nothing changed, for a text that does not read or is out of range.
  bool LoadState(const char* text) override;  // 78
  // The template load, the board and the ball. False (logged with the file)
  // without a board or a points entry.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // Whether the field point lies on an opaque pixel of the board as turned.
  bool IsOnBoard(const engVector& point) const;
  // Whether the board covers the points 10 above and 3 beside the ball.
  bool CoversBall(const engVector& ball) const;

  int board_index = -1, ball_index = -1;
  float step = kTurnStep;
  engVector previous_mouse;
  std::vector<int> pressed;  // elements hidden by this hold, shown at the release

 private:
  void Turn(float by);
};
