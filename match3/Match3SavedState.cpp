// The match-3 board's state text: written to memory, read within the bounds
// of saved mini-game states, applied only when it fits the board.
#include "app/player/GameProgress.h"
#include "app/player/ProfileManager.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "xml/MiniGameState.h"
#include "xml/StateText.h"

// Writes one colour per cell in index order, with -1 for a cell without a tile, so positions in
// the list match cell numbers.
void TMatch3Board::BuildObjectsMatrix(std::vector<int>& out) const {
  out.clear();
  for (int i = 0; i < CellCount(); ++i) {
    const CMatch3WorldObject* tile = GetTileAt(i);
    out.push_back(tile ? tile->colour : -1);
  }
}

// The counters go out as two lists in step, name and amount at the same index; RestoreFromState
// refuses a state whose lists differ in length.
std::string TMatch3Board::SaveState() {
  saved.iteration_matrix = hits_done;
  saved.bonus_iteration_matrix = bonus_state;
  BuildObjectsMatrix(saved.objects_matrix);
  saved.counters_finding.clear();
  saved.counters_finding_int.clear();
  for (const auto& [name, amount] : counters) {
    saved.counters_finding.push_back(name);
    saved.counters_finding_int.push_back(amount);
  }
  saved.open_hints.clear();
  return WriteStateText(saved);
}

// Fills just the saved struct; the live board changes in RestoreFromState.
bool TMatch3Board::LoadState(const char* text) {
  if (!text) return false;
  if (!g_ProfileManager.GetCurrentProfile()) return false;
  return ReadMiniGameState(text, &saved);
}

bool TMatch3Board::RestoreFromState(const char* text, const char* descPath) {
  restoring = true;
  if (!LoadState(text)) return false;
  if (saved.counters_finding.size() != saved.counters_finding_int.size()) return false;
  // The hits and the restored flag are in place before the description loads, while bonus_state is
  // set after it.
  hits_done = saved.iteration_matrix;
  restored = true;
  if (!LoadDescription(descPath)) {
    restored = false;
    return false;
  }
  bonus_state = saved.bonus_iteration_matrix;
  const size_t cells = raw_type.size();
  // raw_type gives the true cell count. A state made for another board size is dropped, and both
  // arrays are zeroed at the right length so that later indexing by cell holds.
  if (hits_done.size() != cells || bonus_state.size() != cells) {
    restored = false;
    hits_done.assign(cells, 0);
    bonus_state.assign(cells, 0);
    return false;
  }
  return true;
}

bool TMatch3Board::SaveStateToRecord(TGameProgress& record) {
  const std::string text = SaveState();
  // An empty text leaves the record's earlier one in place.
  if (!text.empty()) record.initial_scene_text = text;
  return false;
}
