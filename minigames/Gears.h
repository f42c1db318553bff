// The gears (type code 41): gears (mutex 0) dragged onto axles (mutex 1,
// in element order; the last one drives the bell). A dropped gear takes the
// nearest free axle where it covers no other pin and overlaps no gear
// beyond points entry 0's y; the train is solved when meshing gears (an
// overlap within points entry 0's x and y) lead from axle 0 to the last.
// Saves the element positions.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "games/TemplateMiniGame.h"

class CGears : public CTemplateMiniGame {
 public:
  static constexpr int kGear = 0, kAxle = 1;
  static constexpr int kIdle = 0, kHolding = 1;
  static constexpr float kDropReach = 1000.0f;

  CGears();
  ~CGears() override { axles.clear(); }

  void Update(float dt) override;  // 4
  // The template render, the held gear at the pointer, the pins over all.
  void Render() override;                                                                 // 8
  std::string SaveState() override { return SharedSaveElementPositions(); }               // 77
  bool LoadState(const char* text) override { return SharedLoadElementPositions(text); }  // 78
  // The template load; the axle list from the elements read.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // Half the width of the element's first picture; 0 without one.
  static float Radius(const TSpriteStates& element);
  // Radius a + radius b - the distance between them.
  static float Overlap(const TSpriteStates& a, const TSpriteStates& b);
  // The first gear standing exactly on the axle (an index into the axle
  // list); null for none or an index outside the list.
  TSpriteStates* GearOnAxle(int axle);
  // Puts the held gear on the nearest free axle where it fits; false, the
  // gear where it was, when none within reach fits.
  bool DropGear(const engVector& pointer);
  // Whether meshing gears lead from the axle (an index into the axle list)
  // to the last axle, not back through `from` nor through an axle visited.
  bool IsChainFrom(int axle, int from);

  std::vector<int> axles;  // element indices of the axles, in element order
  int held = -1;           // element index of the held gear
  int drag_state = kIdle;
  engVector grab_offset;
  engVector held_start;

 private:
  bool ChainFrom(int axle, int from, std::set<int>& visited);
  bool FitsOnAxle(size_t gear, int axle);
};
