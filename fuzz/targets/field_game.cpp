// The picture puzzle's board: a "Puzzle" description and a board state text,
// split at the first NUL byte. The description is read from the data folder
// through LoadDescription, the state restored into a puzzle of that board.
// An accepted description has a grid of exactly its pieces; a restored board
// holds each piece once on the board's cells and saves to a text that loads
// back to the same cells; a refused state leaves a board dealt afresh with no
// piece at home (one piece lies at home).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "app/player/GameProgress.h"
#include "engine/XmlText.h"
#include "games/PuzzleGame.h"
#include "platform/files/DataRoot.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"
#include "xml/Game.h"

namespace {

void Quiet(const char*) {}

constexpr const char* kPath = "Data/fuzz_puzzle.xml";

TFieldLayout CellsOf(const CFieldMiniGame& game) {
  TFieldLayout cells;
  for (const auto& [cell, entry] : game.field_cells) cells[cell] = entry.piece;
  return cells;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  SetXmlLogHook(&Quiet);
  SetDataRoot(FuzzFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TGameProgress progress;
  progress.initial_scene_text = WriteFuzzFileBeforeNul(kPath, std::span<const uint8_t>(data, size));

  TGame record;
  record.n = 1;
  record.path = kPath;
  CPuzzleGame game;
  game.SetGameDesc(&record);
  const bool restored = game.RestoreFromRecord(&progress, false);
  const TMiniGameField& field = game.board.field_data;
  TFieldGeometry g;
  const bool described = FieldGeometryOf(field, &g);
  if (restored && !described) std::abort();
  if (!described) return 0;
  if (field.segments < 1 || g.side < 1 || g.columns * g.rows != field.segments) std::abort();

  const TFieldLayout cells = CellsOf(game);
  if (!IsCompleteLayout(cells, field)) std::abort();
  if (restored) {
    if (cells != game.loaded_cells) std::abort();
    CFieldMiniGame back;
    const std::string text = game.SaveState();
    if (!back.LoadState(text.c_str()) || back.loaded_cells != cells) std::abort();
  } else {
    for (const auto& [cell, piece] : cells)
      if ((cell.second * g.columns + cell.first == piece) != (field.segments == 1)) std::abort();
  }
  // Every point of the board lies in a cell of the board.
  if (!(std::fabs(field.position.x) < 1e6f && std::fabs(field.position.y) < 1e6f) ||
      static_cast<long long>(g.side) * std::max(g.columns, g.rows) > (1 << 20))
    return 0;
  for (const auto& [cell, piece] : cells) {
    const float x = field.position.x + static_cast<float>(cell.first * g.side) + 0.5f;
    const float y = field.position.y + static_cast<float>(cell.second * g.side) + 0.5f;
    const TFieldCellKey at = CFieldMiniGame::CellAt(x, y, field);
    if (at.first < 0 || at.first >= g.columns || at.second < 0 || at.second >= g.rows) std::abort();
  }
  return 0;
}
