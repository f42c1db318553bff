// The flower painting (type code 46): flowers in two groups (mutex 0, then
// 1) painted with the HUD palette's brush in the ring order of their
// sequence numbers, starting anywhere; a group done shows its finished look
// (group 0 opens the bonus_matrix note), group 1 done solves the game. A
// flower painted out of turn is marked wrong for half a second, its
// error_dialog note shows and the group starts again. Without a brush in
// hand a flower's press opens its dialog note. Looks (States pictures):
// 1 unpainted, 2 touched, 3 painted, 4 wrong, 5 finished.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/TemplateMiniGame.h"

class CFlower : public CTemplateMiniGame {
 public:
  static constexpr int kUnpainted = 1, kTouched = 2, kPainted = 3, kWrong = 4, kFinished = 5;
  static constexpr size_t kFlowerPictures = 6;
  static constexpr int kGroups = 2;
  static constexpr int64_t kWrongMarkMs = 500;
  static constexpr float kBrushAlpha = 0.2f;
  static constexpr float kWindowAlpha = 0.5f;

  CFlower();
  // "ButtonHint" given back.
  ~CFlower() override;

  void Update(float dt) override;  // 4
  // The flowers' drawn pictures at the field origin + their positions.
  void Render() override;  // 8
  // One "level_sprite" per flower of group 0 or 1, in element order.
  std::string SaveState() override;  // 77
  // The looks, positions, group and painted run; the palette's brush put
  // back. False, nothing changed, for a text that does not read, a group
  // other than 0-2, a first painted place outside the group or a look
  // outside a flower's pictures.
  bool LoadState(const char* text) override;            // 78
  bool IsSolved() override { return CompletedFlag(); }  // 88

  static bool IsFlower(const TSpriteStates& e) { return e.mutex == 0 || e.mutex == 1; }
  // The first flower of the group whose drawn picture overlaps the brush
  // picture with its corner at the point; -1 for none.
  int FindElementUnderBrush(const engQuadSprite* brush, const engVector& at, int of_group) const;
  // The painted flowers follow the group's ring of sequence numbers 0, 1, ...
  // from the first one round.
  bool IsInCyclicOrder(const std::vector<int>& run, int of_group) const;
  int CountGroup(int of_group) const;
  // The look k (1-5) the flower draws now; 0 when none.
  static int ShownLook(const TSpriteStates& e);
  static void ShowText(const std::string& text) { ShowNote(text); }

  int group = 0;
  std::vector<int> painted;  // element indices, in the order painted
  int64_t wrong_mark_time = 0;
  bool wrong_mark_pending = false;
  bool has_paint = false;

 private:
  // The group's flowers by sequence 0, 1, ... (others left out).
  std::vector<int> Ring(int of_group) const;
  std::vector<int> GroupMembers(int of_group) const;
  // Whether the pointer is on another open window of the current record.
  bool IsOverOtherWindow(const engVector& pointer) const;
  void Paint(const engVector& pointer, const engQuadSprite* brush, const engVector& grab,
             bool pressed);
};
