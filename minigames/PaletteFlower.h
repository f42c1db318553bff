// The palette flower (type code 44): petals in levels by their mutex, each
// pressable only while the HUD palette ("main_palette") holds its brush
// dipped in its paint; otherwise a press opens its description. The
// current level's petals may be pressed in any order; a level done opens
// the next, and the flower is solved when no petal is left above it.
// Saves the level and its lit petals.
#pragma once

#include <string>
#include <vector>

#include "minigames/PressButtonsGame.h"

class CPaletteFlower : public CPressButtonsGame {
 public:
  CPaletteFlower();

  // The field base's Init; level 0 built unless a state was restored.
  bool Init() override;  // 1
  // The lit petals of the current level and the level ("Serialize"
  // TSerializePaletteFlower).
  std::string SaveState() override;  // 77
  // The saved level with its lit petals out of the answer; false, nothing
  // changed, for a text that does not read, a negative level or a petal
  // index outside the elements.
  bool LoadState(const char* text) override;  // 78
  // The level step: a level whose presses match its answer opens the next
  // level; solved once the next level has no petals.
  bool IsSolved() override;                   // 88
  void OnElementPressed(int index) override;  // 89
  // The petal's brush and paint are the palette's selection.
  bool IsElementActive(TSpriteStates* element) override;  // 92

  // The answer = the level's petals in element order, each shown unpainted;
  // petals of lower levels look finished, of higher ones pressed. The
  // excluded petals keep their look and stay out of the answer.
  void BuildLevel(const std::vector<int>& excluded = {});
  // The look a petal outside the level's answer gets: finished at or below
  // the level, else pressed.
  int LookOutsideLevel(const TSpriteStates& element) const;

  // A level without petals opens the next at once, so that the flower never
  // rests on a level whose solved test would pass untouched.
  void SkipEmptyLevels();

  int level = 0;
  bool restored = false;

 private:
  // The highest mutex of the elements; the level stops one above it.
  int TopLevel() const;
};
