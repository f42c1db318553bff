// Stones on lines (type code 32): three stones (mutex 1) slide along a
// figure of nine segments between the fourteen points of points, the
// pointer pinned to the dragged stone; a move that would bring a stone
// within another's hit_sprite height is refused. A segment is lit while a
// stone lies on it, and the k-th line element (mutex 0) is shown while
// segment k is lit. Solved when all nine are lit at a release. Saves the
// element positions.
#pragma once

#include <array>
#include <string>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

struct TLineSegment {
  engVector a, b;
  bool lit = false;
};

struct TStoneSlot {
  engVector position;
  engQuadSprite* picture = nullptr;  // the first States picture, for picking
  engQuadSprite* hit = nullptr;      // hit_sprite: its height keeps others off
  bool held = false;
};

class CStoneLines : public CTemplateMiniGame {
 public:
  static constexpr int kLine = 0, kStone = 1;
  static constexpr int kPoints = 14, kSegments = 9, kStones = 3;
  static constexpr float kOnSegment = 0.1f;
  static constexpr float kJump = 30.0f;  // a frame's motion this far on an axis moves nothing
  // The ends of segment k: points kEnds[k][0] and kEnds[k][1].
  static constexpr int kEnds[kSegments][2] = {{8, 9},  {6, 13}, {0, 13}, {1, 12}, {7, 10},
                                              {5, 10}, {4, 11}, {2, 13}, {3, 10}};

  CStoneLines();
  ~CStoneLines() override;

  void Update(float dt) override;                                                         // 4
  std::string SaveState() override { return SharedSaveElementPositions(); }               // 77
  bool LoadState(const char* text) override { return SharedLoadElementPositions(text); }  // 78
  // The template load, the points and the segments. False (logged with the
  // file and the element) without exactly fourteen points, three stones
  // with a first picture and a mask_spt picture and nine line elements, or
  // for a point or element beyond the saved range.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  static bool IsOnSegment(const engVector& q, const TLineSegment& segment);
  bool IsNearOtherStone(int stone, const engVector& q) const;
  void CollectStones();
  void RefreshLines();
  bool IsComplete() const;
  // Where the stone at s goes for the motion d: along the segment end
  // (of the segments s lies on) pointing most nearly the motion's way;
  // s itself when none does.
  engVector Step(const engVector& s, const engVector& d) const;

  std::array<engVector, kPoints> points{};
  std::array<TLineSegment, kSegments> segments{};
  std::array<TStoneSlot, kStones> stones{};
  int dragged = -1;
  engVector grab;  // pointer minus the stone's screen place at the pick
  engVector previous_pointer;
  int state = 0;  // 0 idle, 1 dragging
};
