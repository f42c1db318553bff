// The bar gate (type code 40): the elements of mutex 0 are bars, the others
// decoration. A held press lowers an up bar; once three are down they are
// checked against the combination in points (x not 0: down): the right
// three open the gate, otherwise every lowered bar but the last pressed
// rises back. Bars move 2 units per frame at 60 updates a second and stop
// 48 below their start. Saves the element positions.
#pragma once

#include <string>
#include <vector>

#include "games/TemplateMiniGame.h"

struct TGameProgress;

class CBarnGate : public CTemplateMiniGame {
 public:
  static constexpr int kUp = 0, kDown = 1, kRising = 2, kLowering = 3;
  static constexpr float kLift = 50.0f, kStep = 2.0f;
  // How far below its start a lowered bar rests.
  static constexpr float kDrop = kLift - kStep;

  struct Bar {
    int element;  // index into the element list
    int state;
  };

  CBarnGate();

  void Update(float dt) override;  // 4
  // The template restore; then a bar away from its start is down, the
  // others up.
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;  // 37
  std::string SaveState() override { return SharedSaveElementPositions(); }                 // 77
  bool LoadState(const char* text) override { return SharedLoadElementPositions(text); }    // 78
  // The template load; the bars of the elements read, all up.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // Whether a bar is lowering or rising.
  bool IsMoving() const;
  int CountInState(int state) const;
  // Every bar down exactly where points asks for it, the counts equal.
  bool CombinationPasses() const;

  std::vector<Bar> bars;
  int last_pressed = -1;  // index into bars
  engVector mouse;
};
