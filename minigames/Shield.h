// The sliding shield (type code 49): sliders (mutex 0 to 19) moved sideways
// by a drag or by a held arrow ((m + 1) x 100 left, (m + 1) x 100 + 1
// right, 2 a frame at 60 a second) between limits on their left edge
// (points entry 0: x the largest, y minus the width the smallest); an arrow
// at its limit shows look 4 and takes no hover or press. At each release
// the game is solved when every slider below 10 stands within its
// min_height..max_height. Other mutex values are decorations. Saves the
// element positions.
#pragma once

#include <string>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

class CShield : public CTemplateMiniGame {
 public:
  static constexpr int kSliders = 20, kTested = 10, kFirstButton = 100;
  static constexpr int kNormal = 1, kHover = 2, kPressed = 3, kDisabled = 4;
  static constexpr float kArrowStep = 2.0f;  // units a frame at 60 a second

  CShield();
  // "ButtonHint" given back.
  ~CShield() override;

  void Update(float dt) override;                                                         // 4
  std::string SaveState() override { return SharedSaveElementPositions(); }               // 77
  bool LoadState(const char* text) override { return SharedLoadElementPositions(text); }  // 78
  // The template load; slider 0's elements turned by first_angle (degrees).
  // False (logged with the file) for points entry 0 or an element beyond
  // the saved range.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  TSpriteStates* FindSlider(int m);
  // The slider's arrows: look 4 at the limit they move towards, else 1.
  void RefreshSliderButtons(TSpriteStates& slider);
  bool AreSlidersInRange() const;
  // X minus the hot spot of the first picture (X without a picture).
  static float LeftEdge(const TSpriteStates& slider);

  engVector previous_pointer;
  int hovered = -1, dragged = -1;  // element indices, -1 none
  int state = 0;                   // 0 idle, 1 active

 private:
  TSpriteStates* At(int index);
};
