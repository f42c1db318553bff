// The swap counters (type code 24): elements picked by completed presses
// (the pick shows its finished look; pressing it again puts it down); a
// second pick sends the two to each other's place at coeff_swap speed, each
// trailing user_particle2. Solved, as the strange puzzle, when every element
// lies at its target. Saves the positions, a running exchange finished.
#pragma once

#include <string>

#include "games/StrangePuzzleGame.h"

class CSwapCounters : public CStrangePuzzleGame {
 public:
  static constexpr int kFinished = 3;  // the pick's display kind

  CSwapCounters();
  // Deletes the trail emitters.
  ~CSwapCounters() override;

  // The field base's Init; the two trails made from user_particle2.
  bool Init() override;            // 1
  void Update(float dt) override;  // 4
  // The strange-puzzle render; the trails at the picks while exchanging.
  void Render() override;  // 8
  // A running exchange put at its targets first; every element's position.
  std::string SaveState() override;                                                       // 77
  bool LoadState(const char* text) override { return SharedLoadElementPositions(text); }  // 78
  // The strange-puzzle load; false (logged) for an element beyond the saved
  // range, whose place would not read back.
  bool LoadDescription(const char* path) override;  // 83
  void OnElementPressed(int index) override;        // 89
  // The first pick's finished look must not keep the other elements from
  // being pressed: the second pick comes from a press as well.
  bool HasTargetPlaces() override { return false; }  // 95

  // coeff_swap, 1 for 0 or less.
  float Speed() const;

  int first = -1, second = -1;  // element indices
  bool exchanging = false;
  engVector first_target, second_target;
  int trail1 = -1, trail2 = -1;

 private:
  void PlaceTrails(bool moveParticles);
};
