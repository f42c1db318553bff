// Link the points (type code 56): star points in chains by mutex (0, 1, 2
// ...), each naming in neighbors the element linked just before it ("4|-1":
// after element 4, and the chain ends here). Clicks on the current chain's
// points in order draw its line; the end of a chain starts the next one's
// line at its head; the last chain's end solves. A wrong click leaves the
// spark element's picture (mutex 100) for max_height whole seconds. Saves
// the lines' points, each line after a (-100, -100) separator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

// A spark left by a wrong click: where (field coordinates) and when (ms).
struct TLinkSpark {
  engVector position;
  int64_t time = 0;
};

class CLinkPointGame : public CTemplateMiniGame {
 public:
  static constexpr int kSpark = 100;
  static constexpr int kPlaying = 0, kFinished = 8;
  static constexpr int kIdle = 1, kHovered = 2, kLinked = 3;
  static constexpr int kEndOfChain = -1;
  static constexpr int64_t kLockoutMs = 300;
  static constexpr float kSeparator = -100.0f;
  // Saved points went through field coordinates in floats.
  static constexpr float kMatchTolerance = 0.01f;

  CLinkPointGame();
  // Gives the hint button back.
  ~CLinkPointGame() override;

  void Update(float dt) override;    // 4
  void Render() override;            // 8
  std::string SaveState() override;  // 77
  // Rebuilds the lines, lit points, head and last; false (nothing changed)
  // for a text that does not read.
  bool LoadState(const char* text) override;  // 78
  // The template load, each point's predecessors, the spark element and the
  // first line at element 0; input rests from now.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The integers of a "|"-separated text, read as atoi does.
  static std::vector<int> ParseNeighbors(const std::string& text);
  // The click on element index p under the linking rule.
  void Link(int p);
  // The first element standing at the field point, or -1.
  int ElementAtPosition(const engVector& point) const;
  engVector ScreenPosition(int index) const;
  TSpriteStates* Element(int index);

  int head = -1, last = -1;
  std::vector<std::vector<engVector>> chains;  // screen points
  int chain_index = 0;
  std::vector<TLinkSpark> sparks;
  int spark_element = -1;
  int hovered = -1;
  int phase = kPlaying;
  int64_t guard_start = 0;
};
