// The rotating tiles (type code 52): a square board of tiles in four
// quadrants; a click turns a tile a quarter turn with its neighbours towards
// the board's edges in its quadrant: the group swells, turns and shrinks
// back, each step scaled by the frame time. Solved when every tile's
// orientation (first_state) is its need_state; a tile shows picture 2 when
// right, picture 1 otherwise. Input rests 700 ms after the load. Saves the
// orientations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/TemplateMiniGame.h"

class CGameBoxRotate : public CTemplateMiniGame {
 public:
  static constexpr int kIdle = 0, kTurning = 2, kSwelling = 3, kShrinking = 4;
  static constexpr float kQuarter = 1.57f;
  static constexpr float kTurnStep = 0.0523f;  // radians a frame at 60 a second
  static constexpr float kScaleStep = 0.01f;   // the same for the scale
  static constexpr float kSwollen = 1.1f;
  static constexpr int64_t kLockoutMs = 700;

  CGameBoxRotate();
  // Gives the hint button back.
  ~CGameBoxRotate() override;

  void Update(float dt) override;                                       // 4
  void Render() override { SharedRenderElements(); }                    // 8
  std::string SaveState() override { return SharedSaveFirstStates(); }  // 77
  // Each tile of the common prefix takes its saved orientation and angle,
  // then the looks; false, nothing changed, for a text that does not read
  // or an orientation outside 0..3.
  bool LoadState(const char* text) override;  // 78
  // The template load; tiles unscaled at their orientation's angle; input
  // rests from now. False (logged with the file and the tile) for an
  // orientation outside 0..3.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The clicked tile and its outward neighbours, by index; neighbours only
  // inside the board.
  std::vector<int> CollectQuarterTurnGroup(const TSpriteStates* clicked) const;
  // Picture 0 of every tile: its right look (2) or its normal look (1).
  void RefreshPictures();
  // Every tile at its need_state (an empty board is).
  bool TilesRight() const;

  int64_t load_ms = 0;
  int mode = kIdle;
  std::vector<int> group;
};
