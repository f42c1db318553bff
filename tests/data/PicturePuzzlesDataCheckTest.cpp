// datacheck on the workroom's jigsaw, sliding lantern and star chart: a copy
// of the data with one fault in each of their rules is told, each by its
// file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(PicturePuzzlesDataCheck, BrokenRulesAreToldByFileAndElement) {
  const std::string jigsaw = "Data/Maps/village/Puzzles/jigsaw.xml";
  const std::string tiles = "Data/Maps/village/Puzzles/lanterntiles.xml";
  const std::string chart = "Data/Maps/village/Puzzles/starchart.xml";
  const std::vector<TEdit> edits = {
      // No tray left for the loose pieces.
      {jigsaw.c_str(),
       "<rect><left>180</left><top>110</top><right>222</right><bottom>490</bottom></rect>", ""},
      {jigsaw.c_str(),
       "<rect><left>934</left><top>110</top><right>990</right><bottom>390</bottom></rect>", ""},
      // The second cut's region map is the board's frame, of another size.
      {jigsaw.c_str(), "Puzzles/jigsaw_cut20.png", "Puzzles/jigsaw_frame.png"},
      {tiles.c_str(), "<width>4</width><height>4</height>", "<width>3</width><height>3</height>"},
      // The Owl's second star comes after a star of the Lantern.
      {chart.c_str(), "<neighbors>5</neighbors>", "<neighbors>2</neighbors>"},
  };
  const std::vector<TTold> told = {
      {jigsaw, "rects", "empty"},
      {jigsaw, "mask_alghorithm2", "is 680 by 520, not the picture's 640 by 480"},
      {tiles, "Puzzle <field_data>", "a sliding board of 3 by 3, not 4 by 4"},
      {chart, "Sprite 6 <neighbors>", "names element 2 of chain 0, not of its own chain 1"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
