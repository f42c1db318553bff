// datacheck on the moves a fair board's game type needs at its start: the
// stretch board with an empty cell in every row and column, and the gun
// board with holes all along its bottom row, are each told by the board's
// file, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(Match3InputDataCheck, BoardsWithoutAStartingMoveAreToldByFile) {
  const std::string keys = "Data/Maps/village/Match3/keys.xml";
  const std::string lockets = "Data/Maps/village/Match3/lockets.xml";
  const std::vector<TEdit> edits = {
      // Every row and every column starts with one cell empty: no line is
      // whole, so none can be dragged.
      {keys.c_str(), "  </words>",
       "  </words>\n  <matrix_fill>\n"
       "0 1 1 1 1 1 1 1\n1 0 1 1 1 1 1 1\n1 1 0 1 1 1 1 1\n1 1 1 0 1 1 1 1\n"
       "1 1 1 1 0 1 1 1\n1 1 1 1 1 0 1 1\n1 1 1 1 1 1 0 1\n1 1 1 1 1 1 1 0\n"
       "  </matrix_fill>"},
      // No cell under the gun's columns for a shot to land in.
      {lockets.c_str(), "0 1 1 1 1 1 1 1 0\n  </words>", "0 0 0 0 0 0 0 0 0\n  </words>"},
  };
  const std::vector<TTold> told = {
      {keys, "words", "a stretch board without a row or column to drag"},
      {lockets, "words", "a gun board whose bottom row has no plain or counter cell"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
