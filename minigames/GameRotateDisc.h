// The rotating discs (type code 60): discs turned by dragging the pointer
// round their centres; a disc may carry a partner (mutex) the same way
// (accept_good_state) or the other way. A released disc glides to the
// nearest step of its grid (angles steps a turn, coeff_swap radians a
// second), then every disc snaps to its grid. Solved when every disc
// stands at 0. Input rests 300 ms after the load. Saves the angles.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

class CGameRotateDisc : public CTemplateMiniGame {
 public:
  static constexpr int kIdle = 0, kDragging = 2, kGliding = 7;
  static constexpr int64_t kLockoutMs = 300;
  static constexpr float kAtZero = 0.05f;

  CGameRotateDisc();
  // Gives the hint button back.
  ~CGameRotateDisc() override;

  void Update(float dt) override;                                  // 4
  void Render() override { SharedRenderElements(); }               // 8
  std::string SaveState() override { return SharedSaveAngles(); }  // 77
  bool LoadState(const char* text) override;                       // 78
  // The template load; each disc starts first_angle steps on; input rests
  // from now. False (logged with the file and the disc) for a disc of
  // fewer than one step a turn or one turned beyond the saved range.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The disc's angle on its grid (halves away from zero).
  static float SnapAngleToStep(const TSpriteStates& disc);
  // The pointer's turn round the disc's centre since the previous pointer.
  float DragAngleDelta(const TSpriteStates& disc, const engVector& pointer,
                       const engVector& previous) const;
  // The disc mutex names; null for none, one outside the list or itself.
  TSpriteStates* PartnerOf(const TSpriteStates& disc);
  bool AllDiscsAtZero() const;

  TSpriteStates* held = nullptr;
  int mode = kIdle;
  int64_t load_ms = 0;
  float glide_speed = 1.0f;  // radians a second
  engVector previous_pointer;

 private:
  // The partner turned with the held disc by d.
  void TurnPartner(float d);
};
