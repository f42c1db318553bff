// The match-3 bench: the games bench with fixture tiles (descriptions whose
// bindings name recorded animations), the tiles' sounds, a game that owns
// the board's field, and descriptions written from records.
#pragma once

#include <string>
#include <vector>

#include "games/GameBench.h"
#include "xml/HidingObjectDesc.h"
#include "xml/WordsDesc.h"

class CBaseGame;

class Match3Bench {
 public:
  // Plain colours "red", "green", "blue", "gold", "plum"; "cage" (blocked),
  // "slate" (hard_blocked), "brick" (wall), "key" (fallen_down), "compass"
  // (artefact), "frost" (an upper object), "wick" (a plain-looking colour
  // used as a fixed counter). Each description's type is its name.
  Match3Bench();
  ~Match3Bench();

  // A tile description: "base_default" plays "m3_rest", "accepted"
  // "m3_burst", "over" "m3_glint", "fall" "m3_squash", "idle" "m3_idle",
  // "base_block" the three "m3_lvl0" .. "m3_lvl2".
  static THidingObjectDesc Tile(const std::string& name);
  void AddTile(const THidingObjectDesc& desc);

  // A description of W x H cells of 10 x 10 at (100, 100) over the colours.
  static TWordsDesc Board(int width, int height, const std::string& words,
                          const std::vector<std::string>& colours);
  // Writes the description as a "TWordsDesc" file; answers its path.
  std::string WriteBoard(const TWordsDesc& desc, const std::string& name = "board.xml");
  std::string WriteText(const std::string& text, const std::string& name);

  // Live animation instances: made less released, by the bench's recorder.
  int LiveAnimations() const;

  GameBench bench;
  CBaseGame* game = nullptr;
};

// The description as a "TWordsDesc" document text.
std::string BoardText(const TWordsDesc& desc);
