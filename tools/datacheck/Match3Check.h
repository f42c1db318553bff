// The rules a match-3 board's game record keeps with its board description:
// its goal and threshold, the colours a "find_objects" board counts and the
// jars that show them, a gun board's timings, and the artefact it gives.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "games/GameType.h"

struct TGame;
struct THidingObjectDesc;
class TMatch3Board;
struct TWordsDesc;

// Both boards (the main one and the mini-window one) read a board
// description as their path.
inline bool IsMatch3GameType(int type) { return type == GAME_MATCH3 || type == GAME_MATCH3_MINI; }

// What a record is checked against beyond its board.
struct TMatch3RecordContext {
  // The location's object description of the name; null when none.
  std::function<const THidingObjectDesc*(const std::string&)> describe;
  // The HUD's counter circles (indices 0 to count - 1).
  int circleCount = 0;
  // The places of the static inventory of the hidden-object layer.
  int inventoryPlaces = 0;
};

// The broken rules of a record whose board description has been read: the
// element ("game_params \"game_accept\"", "find_counters_interface_pos ...")
// and what is wrong.
std::vector<std::pair<std::string, std::string>> CheckMatch3Record(
    const TGame& game, const TWordsDesc& board, const TMatch3RecordContext& context);

// The rules of a bonus item of the boards' static inventory: its type is a
// bonus kind, it has an "accepted" binding whose first animation exists
// (animationExists), and its place is one of the inventory's. Element
// ("type", "animation_descs \"accepted\"", "inventory_slot") and what is
// wrong.
std::vector<std::pair<std::string, std::string>> CheckMatch3BonusItem(
    const THidingObjectDesc& item, int inventoryPlaces,
    const std::function<bool(const std::string&)>& animationExists);

// A board's "bonus_special_array" entries: each "type_init" a type of one of
// the board's colours, each "type_bonus" the type of one of the bonus items
// (bonusTypes). Element ("bonus_special_array N <type_init>") and what is
// wrong.
std::vector<std::pair<std::string, std::string>> CheckMatch3SpecialCells(
    const TWordsDesc& board, const TMatch3RecordContext& context,
    const std::vector<std::string>& bonusTypes);

// The moves a board's game type needs at its start, over the cells its
// loader read: a stretch board a row or column that can be dragged (every
// cell not a hole holding a tile, none blocked, hard-blocked or a wall), a
// gun board a bottom-row cell a shot can land in. Element "words" and what
// is wrong.
std::vector<std::pair<std::string, std::string>> CheckMatch3Moves(int gameType,
                                                                  const TMatch3Board& board);
