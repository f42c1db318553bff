// The strange puzzle (type code 19): loose pieces picked up and dragged (or
// carried) to their targets and turned by quarter turns until they fit; an
// unturned piece dropped where its picture overlaps its target snaps home.
// The hint points from a piece not home to its target. The pieces' places
// are saved; their turns are not.
#pragma once

#include <string>

#include "games/TemplateMiniGame.h"

class CStrangePuzzleGame : public CTemplateMiniGame {
 public:
  CStrangePuzzleGame();
  ~CStrangePuzzleGame() override = default;

  // The field base's Init only.
  bool Init() override;            // 1
  void Update(float dt) override;  // 4
  void Render() override;          // 8
  // Points the hint from a random piece not home to its target for 3 s.
  void OnHintButton() override;  // 42
  // The pieces' positions as a "Serialize" vector array.
  std::string SaveState() override;  // 77
  // Puts the pieces at the saved positions; extra positions and extra
  // pieces are left alone.
  bool LoadState(const char* text) override;  // 78
  // Nothing held and every piece within min_length of its target unturned.
  bool IsSolved() override;                                                                 // 88
  bool IsElementAtTarget(int index) override;                                               // 94
  bool HasTargetPlaces() override { return true; }                                          // 95
  bool CanPickElement(TSpriteStates* element) override { return element != held_element; }  // 96
  virtual void StrangePuzzleHook() {}                                                       // 98

  // Whether the piece lies within min_length of its target.
  static bool IsNearTarget(const TSpriteStates& piece);
  // The first movable piece in list order that the point hits, the point
  // turned back by the piece's angle; null for none.
  TSpriteStates* FindElementToPickAt(const engVector& point);
  // Pieces at their targets turn finished; the number of pieces.
  int FinishPlacedElements();
  // The last piece under the mouse (unrotated test), -1 for none; the fades
  // of the pieces visited advance.
  int FindElementUnderMouse();

  engVector last_mouse;
  engVector hint_point;
  engVector hint_target_point;
  int drag_state = 0;  // 0 nothing held, 1 a piece is held
  engVector pick_position;

 private:
  void PlaySound(const std::string& name) const;
  void Drop(bool dragMode);
};
