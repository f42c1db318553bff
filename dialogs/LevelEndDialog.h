// The results panel of a finished game ("exit_splash"): score, bonus, their
// sum, the player's rank and the time, "button_ok" placed by whether
// "button_bonus" shows, and a row of circles for the place of the current
// stand-alone mini-game in its group.
#pragma once

#include "gui/XDialog.h"

class engQuadSprite;

class CLevelEndDialog : public CXDialog {
 public:
  static constexpr int kMaxCircles = 14;

  bool Init() override;
  void Show() override;
  void Update(float dt) override;
  void Render() override;

  // Circles for the current mini-game entry: 0 without one or without five
  // counted entries, at most 14.
  static int CountCircles();

  int bonus = 0;
  int score = 0;
  float time = 0.0f;  // seconds

  int GetCircleCount() const { return m_CircleCount; }

 private:
  engQuadSprite* m_Circle = nullptr;
  int m_CircleCount = 0;
};
