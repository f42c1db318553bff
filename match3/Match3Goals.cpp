// The goal kinds of a board and the test that meets one only on a settled
// board.
#include <iterator>

#include "app/player/LevelScore.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "xml/HidingObjectDesc.h"

// Looks up a goal by its name and decides whether the board has met it. TestGoal runs
// IsGoalConditionMet, which reads cells, tiles, counters and the score, and then writes
// goal_reached from the answer. The combined goal calls the same test once for each of its parts.
// An unknown name gives -1, and TestGoal leaves the flag alone for that.
int TMatch3Board::FindGoalKind(const std::string& name) {
  for (int k = 0; k < static_cast<int>(std::size(kMatch3GoalNames)); ++k)
    if (name == kMatch3GoalNames[k]) return k;
  return -1;
}

bool TMatch3Board::IsGoalConditionMet(int kind) const {
  // Empty slots and tiles without a description are skipped, so a board with no tiles gives false.
  const auto anyTile = [this](auto test) {
    for (const auto& [cell, tile] : tiles) {
      if (!tile) continue;
      const THidingObjectDesc* d = tile->GetDescription();
      if (d && test(*d)) return true;
    }
    return false;
  };
  switch (kind) {
    case GOAL_SCORES:
      return g_LevelScore >= goal_amount;
    case GOAL_CLEAR_CELLS:
      for (int i = 0; i < CellCount(); ++i) {
        if (GetRemainingHits(i) <= 0) continue;
        const int raw = raw_type[static_cast<size_t>(i)];
        const int eff = GetCellKind(i);
        // A counter cell with hits left holds the goal back whatever its effective kind; other
        // special cells do so only while still blocked or hard-blocked.
        if (raw == CELL_COUNTER ||
            (raw != CELL_NORMAL && (eff == CELL_BLOCKED || eff == CELL_HARD_BLOCKED)))
          return false;
      }
      return true;
    case GOAL_CLEAR_CELLS_CASUAL:
      for (int i = 0; i < CellCount(); ++i)
        if (raw_type[static_cast<size_t>(i)] == CELL_COUNTER && GetRemainingHits(i) > 0)
          return false;
      return true;
    case GOAL_FIND_OBJECTS:
      for (const auto& [type, needed] : counters_needed) {
        // A type missing from the counters counts as zero, so needing 3 fails and needing 0
        // passes.
        const auto found = counters.find(type);
        if ((found == counters.end() ? 0 : found->second) < needed) return false;
      }
      return true;
    case GOAL_ACCEPTED_CELLS_CNT:
      return saved.accepted_counters >= goal_amount;
    case GOAL_FALLEN_CELLS:
      return !anyTile([](const THidingObjectDesc& d) { return d.fallen_down; });
    case GOAL_PAIR_CELLS:
      return !anyTile([](const THidingObjectDesc& d) { return d.artefact || d.mutex != 0; });
    case GOAL_FIND_BONUS:
      for (int i = 0; i < CellCount(); ++i) {
        if (IsCellBonusShown(i)) return false;
        const size_t k = static_cast<size_t>(i);
        if (bonus_index[k] != 0 && bonus_state[k] != 1 && bonus_state[k] != 2) return false;
      }
      return true;
    case GOAL_SOLVE_ALL_PROBLEMS:
      for (int part : {GOAL_CLEAR_CELLS, GOAL_FIND_BONUS, GOAL_PAIR_CELLS, GOAL_FALLEN_CELLS,
                       GOAL_FIND_OBJECTS})
        if (!IsGoalConditionMet(part)) return false;
      return true;
    default:
      return false;
  }
}

void TMatch3Board::TestGoal() {
  if (goal_kind < 0 || goal_kind > GOAL_SOLVE_ALL_PROBLEMS) return;
  // The combined goal is set first and cleared by the first part that fails.
  if (goal_kind == GOAL_SOLVE_ALL_PROBLEMS)
    goal_reached = IsGoalConditionMet(goal_kind);
  else if (IsGoalConditionMet(goal_kind))
    goal_reached = true;
  // A single goal that fails its test does not clear the flag; only this check and the next one
  // take it back.
  if ((game_type == M3_GAME_CLASSIC || game_type == M3_GAME_STRETCH) && FindMatches())
    goal_reached = false;
  // The condition is tested again on later calls, so a goal met during an action counts once
  // action_state is 0.
  if (action_state != 0) goal_reached = false;
}
