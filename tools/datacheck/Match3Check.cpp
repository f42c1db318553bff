/*
 * Checks match-3 data in four independent passes: the game record with its board description, a
 * bonus item, the special bonus cells, and the moves open on the dealt board. Each pass returns
 * its own list of element and reason pairs, empty when no rule is broken, and changes none of its
 * inputs. What lies outside the record, such as descriptions, inventory places and animations,
 * comes in through the context, plain arguments or a callback, so the caller must supply values
 * that match the game's.
 */
#include "Match3Check.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>

#include "games/BaseGame.h"
#include "match3/Match3Board.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"
#include "xml/WordsDesc.h"

namespace {

constexpr const char* kGoalNames[] = {"scores",       "clear_cells",        "clear_cells_casual",
                                      "find_objects", "accepted_cells_cnt", "fallen_cells",
                                      "pair_cells",   "find_bonus",         "solve_all_problems"};
constexpr int kStretchType = 3;
constexpr int kGunType = 4;

// The value of the entry whose key (the text before ':') is exactly the
// name, as the board reads its goal; empty when there is none.
std::string ExactParam(const std::vector<std::string>& params, const std::string& name) {
  // The whole key is compared, so "game_accept" does not pick up "game_accept_param:50". The first
  // matching entry wins, entries without a colon are skipped, and later colons stay part of the
  // value.
  for (const std::string& entry : params) {
    const size_t colon = entry.find(':');
    if (colon != std::string::npos && entry.compare(0, colon, name) == 0)
      return entry.substr(colon + 1);
  }
  return {};
}

bool IsWholeNumber(const std::string& text) {
  // Needed because strtol on an empty text leaves end at the terminator, which the last test would
  // take for a number.
  if (text.empty()) return false;
  char* end = nullptr;
  (void)std::strtol(text.c_str(), &end, 10);
  // The number must reach the end of the text: "12" and "-5" pass, "12a" stops at the letter and
  // fails.
  return end && *end == '\0';
}

}  // namespace

std::vector<std::pair<std::string, std::string>> CheckMatch3Record(
    const TGame& game, const TWordsDesc& board, const TMatch3RecordContext& context) {
  std::vector<std::pair<std::string, std::string>> faults;
  const auto fault = [&faults](std::string element, std::string why) {
    faults.emplace_back(std::move(element), std::move(why));
  };
  const auto param = [&game](const char* name) { return LookUpGameParam(game.game_params, name); };

  const std::string goal = ExactParam(game.game_params, "game_accept");
  // A missing goal reads as an empty text, which is not in the table, so it is reported here too.
  // The number is checked only for a known goal that needs one.
  if (std::find(std::begin(kGoalNames), std::end(kGoalNames), goal) == std::end(kGoalNames))
    fault("game_params \"game_accept\"",
          "\"" + goal + "\" is no goal: the board could never be won");
  else if ((goal == "scores" || goal == "accepted_cells_cnt") &&
           !IsWholeNumber(ExactParam(game.game_params, "game_accept_param")))
    fault("game_params \"game_accept_param\"", "goal \"" + goal + "\" needs a number");

  // The colours the board deals, by description name and by type.
  std::set<std::string> colours;
  for (const std::string& name : board.random_objects) {
    // The name is added even when it has no description, so a find may refer to a colour by either
    // its name or its type.
    colours.insert(name);
    if (const THidingObjectDesc* desc = context.describe(name)) colours.insert(desc->type);
  }
  std::set<std::string> findTypes;
  if (goal == "find_objects") {
    const std::string finds = param("finds");
    if (finds.empty())
      fault("game_params \"finds\"", "a \"find_objects\" board with nothing to find");
    // A throwaway game object splits the text, so the names tested are those the game's own
    // parsing yields, both the plain and the starred ones.
    CBaseGame probe;
    probe.BuildFindCandidates(finds);
    for (const auto* names : {&probe.find_names, &probe.starred_find_names})
      for (const TFindEntry& entry : *names) {
        // Gathered for the counters below. With any other goal this set stays empty, and every
        // counter entry is then reported.
        findTypes.insert(entry.type);
        if (!colours.count(entry.type))
          fault("game_params \"finds\"", "\"" + entry.type + "\" is not among the board's colours");
      }
  }
  for (const TCellCounterGui& counter : board.find_counters_interface_pos) {
    const std::string element = "find_counters_interface_pos \"" + counter.counter_type + "\"";
    if (!findTypes.count(counter.counter_type)) fault(element, "no type of the record's \"finds\"");
    // An index of -1 is accepted without a circle. With 3 circles, 0 to 2 pass, while 3 and -2 are
    // reported.
    if (counter.index != -1 && (counter.index < 0 || counter.index >= context.circleCount))
      fault(element + " <index>", "the HUD has no counter circle " + std::to_string(counter.index));
  }

  // A missing game_type gives 0 through atoi, so such a record is not treated as a gun board.
  if (std::atoi(param("game_type").c_str()) == kGunType) {
    if (board.gun_anim.empty()) fault("gun_anim", "a gun board without its gun");
    // Written as "not above 0" rather than "0 or below" so that a value that is not a number is
    // reported as well.
    if (!(board.time_gun_spawn > 0.0f)) fault("time_gun_spawn", "a gun board: not above 0");
    if (!(board.time_spawn_period > 0.0f)) fault("time_spawn_period", "a gun board: not above 0");
  }

  const std::string artefact = param("bonus_artefact");
  // The artefact is optional; once named, it needs a description, and its place must lie from 0 to
  // one below the number of inventory places.
  if (!artefact.empty()) {
    const THidingObjectDesc* desc = context.describe(artefact);
    if (!desc)
      fault("game_params \"bonus_artefact\"", "\"" + artefact + "\" has no description");
    else if (desc->inventory_slot < 0 || desc->inventory_slot >= context.inventoryPlaces)
      fault("game_params \"bonus_artefact\"",
            "\"" + artefact + "\" has place " + std::to_string(desc->inventory_slot) +
                ", but the static inventory has " + std::to_string(context.inventoryPlaces));
  }
  return faults;
}

std::vector<std::pair<std::string, std::string>> CheckMatch3BonusItem(
    const THidingObjectDesc& item, int inventoryPlaces,
    const std::function<bool(const std::string&)>& animationExists) {
  std::vector<std::pair<std::string, std::string>> faults;
  static constexpr const char* kKinds[] = {"bomb", "rocket", "tri", "color_destroy", "destroyer"};
  if (std::find(std::begin(kKinds), std::end(kKinds), item.type) == std::end(kKinds))
    faults.emplace_back("type", "\"" + item.type + "\" is no bonus kind: the item does nothing");
  const bool bursts = std::any_of(
      item.animation_descs.begin(), item.animation_descs.end(), [&](const TWorldAnimBind& bind) {
        // The test for empty states must come before states[0] is read. One "accepted" binding
        // with an existing first animation is enough, even if others fail.
        return bind.name == "accepted" && !bind.states.empty() && animationExists(bind.states[0]);
      });
  if (!bursts)
    faults.emplace_back("animation_descs \"accepted\"", "no burst whose animation is in the list");
  if (item.inventory_slot < 0 || item.inventory_slot >= inventoryPlaces)
    faults.emplace_back("inventory_slot", "place " + std::to_string(item.inventory_slot) +
                                              ", but the static inventory has " +
                                              std::to_string(inventoryPlaces));
  return faults;
}

std::vector<std::pair<std::string, std::string>> CheckMatch3SpecialCells(
    const TWordsDesc& board, const TMatch3RecordContext& context,
    const std::vector<std::string>& bonusTypes) {
  std::vector<std::pair<std::string, std::string>> faults;
  std::set<std::string> colourTypes;
  // Only types are gathered here, unlike the record check, which takes names too: type_init has to
  // equal a description's type. A colour without a description adds nothing.
  for (const std::string& name : board.random_objects)
    if (const THidingObjectDesc* desc = context.describe(name)) colourTypes.insert(desc->type);
  for (size_t k = 0; k < board.bonus_special_array.size(); ++k) {
    const TBonusesSpecArray& entry = board.bonus_special_array[k];
    // Entries are counted from 1 in the report, so the first one reads "bonus_special_array 1".
    const std::string element = "bonus_special_array " + std::to_string(k + 1);
    if (!colourTypes.count(entry.type_init))
      faults.emplace_back(element + " <type_init>",
                          "\"" + entry.type_init + "\" is the type of none of the board's colours");
    if (std::find(bonusTypes.begin(), bonusTypes.end(), entry.type_bonus) == bonusTypes.end())
      faults.emplace_back(element + " <type_bonus>",
                          "\"" + entry.type_bonus +
                              "\" is the type of no item of match3_elements_objects_inventory");
  }
  return faults;
}

std::vector<std::pair<std::string, std::string>> CheckMatch3Moves(int gameType,
                                                                  const TMatch3Board& board) {
  std::vector<std::pair<std::string, std::string>> faults;
  // Whether the cell holds a tile when the board is dealt.
  const auto dealt = [&board](int cell) {
    const int raw = board.raw_type[static_cast<size_t>(cell)];
    // An empty fill list holds no cell back; otherwise a zero at the cell means no tile there. The
    // emptiness test keeps the lookup from reading past an empty list.
    return raw > 0 && raw != CELL_DIVIDER &&
           (board.fill.empty() || board.fill[static_cast<size_t>(cell)] != 0);
  };
  if (gameType == kStretchType) {
    // Axis 1 walks a row and axis 0 a column: on a board 8 wide, row 2 visits the cells (0, 2) to
    // (7, 2). CELL_NONE cells are passed over, and one undealt, blocked or wall cell rules out the
    // line.
    const auto draggable = [&](int axis, int line) {
      const int count = axis == 1 ? board.width : board.height;
      for (int n = 0; n < count; ++n) {
        const int cell = axis == 1 ? board.CellIndex(n, line) : board.CellIndex(line, n);
        const int kind = board.GetCellKind(cell);
        if (kind == CELL_NONE) continue;
        if (!dealt(cell) || kind == CELL_BLOCKED || kind == CELL_HARD_BLOCKED || kind == CELL_WALL)
          return false;
      }
      return true;
    };
    bool any = false;
    // The search ends at the first line that can be dragged; columns are tried only when no row
    // will do.
    for (int row = 0; row < board.height && !any; ++row) any = draggable(1, row);
    for (int col = 0; col < board.width && !any; ++col) any = draggable(0, col);
    if (!any)
      faults.emplace_back("words",
                          "a stretch board without a row or column to drag at its start: each "
                          "has an empty, blocked, hard-blocked or wall cell");
  }
  if (gameType == kGunType) {
    bool any = false;
    for (int col = 0; col < board.width && !any; ++col) {
      // Only the last row matters, at height - 1, and a single plain or counter cell in it
      // satisfies the rule.
      const int kind = board.GetCellKind(board.CellIndex(col, board.height - 1));
      any = kind == CELL_NORMAL || kind == CELL_COUNTER;
    }
    if (!any)
      faults.emplace_back("words",
                          "a gun board whose bottom row has no plain or counter cell for a shot "
                          "to land in");
  }
  return faults;
}
