// The swap neighbours (type code 59): a row of elements (mutex their pair
// number; 0 cannot be picked). Two neighbours picked exchange places along
// two mirrored curves bent by the left slot's points entry; solved when
// slots 2k-2 and 2k-1 both hold pair k. Input rests 300 ms after the load.
// Saves the first_states in slot order; a restore puts the row back in that
// order.
#pragma once

#include <cstdint>
#include <string>

#include "games/TemplateMiniGame.h"

class CGameSwapObject : public CTemplateMiniGame {
 public:
  static constexpr int64_t kLockoutMs = 300;
  static constexpr int kNormal = 1, kOver = 2, kPicked = 3;  // state pictures
  static constexpr int kExchanging = 7;

  CGameSwapObject();
  // Gives the hint button back.
  ~CGameSwapObject() override;

  void Update(float dt) override;                                       // 4
  void Render() override { SharedRenderElements(); }                    // 8
  std::string SaveState() override { return SharedSaveFirstStates(); }  // 77
  // Slot i takes the element whose first_state is saved entry i, the slot
  // keeping its place; solved when the pairs then stand together. False,
  // nothing changed, for a text that does not read or a list that is not
  // a permutation of the elements' first_states.
  bool LoadState(const char* text) override;  // 78
  // The template load; input rests from now.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The cubic Bezier point of the four points at t.
  static engVector BezierPoint(float t, const engVector& p0, const engVector& p1,
                               const engVector& p2, const engVector& p3);
  // Slots 2k-2 and 2k-1 hold mutex k for every whole pair of the row.
  bool ArePairsTogether() const;
  // Exchanges the two element records whole.
  void SwapSpriteStates(int a, int b);

  int first = -1, second = -1, hovered = -1;  // element indices
  int state = 0;
  int64_t load_ms = 0;
  float t = 0.0f;

 private:
  bool IsPickable(int i) const;
  void Look(int i, int look);
};
