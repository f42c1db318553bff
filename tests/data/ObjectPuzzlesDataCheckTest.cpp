// datacheck on the workroom's type case, lantern glass and festival cards: a
// copy of the data with faults in their descriptions, letter set, card objects
// and records is told, each by its file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(ObjectPuzzlesDataCheck, BrokenRulesAreToldByFileAndElement) {
  const std::string main = "data/Maps/village/main.xml";
  const std::string letters = "Data/Maps/village/Puzzles/letters.xml";
  const std::string set = "Data/Maps/village/Puzzles/letter_set.xml";
  const std::string fifteen = "Data/Maps/village/Puzzles/fifteen.xml";
  const std::string memory = "Data/Maps/village/Puzzles/memory.xml";
  const std::vector<TEdit> edits = {
      // A word with a letter the case lacks, and one that repeats another
      // but for case.
      {letters.c_str(), "<i>wick</i>", "<i>wizk</i>"},
      {letters.c_str(), "<i>glass</i>", "<i>Flame</i>"},
      // The "b" lost its lit tile: the entry is refused, and "ember" with it.
      {set.c_str(), "|spt_letter_b_second|spt_letter_b_lit", "|spt_letter_b_second"},
      // The lit "k" is cut shorter than the other lit tiles.
      {"Data/Maps/village/Puzzles/letters.res", "rect = 560,160,60,68", "rect = 560,160,60,60"},
      {"Data/Maps/village/main.xml", "<i>char_score:10</i>", ""},
      // A 3 by 3 board.
      {fifteen.c_str(), "<width>400</width><height>400</height><segments>16</segments>",
       "<width>300</width><height>300</height><segments>9</segments>"},
      // The owl card's type is not its name; two rows of cells for twelve cards.
      {"Data/Maps/village/Objects/memory_owl.xml", "<type>memory_owl</type>", "<type>owl</type>"},
      {memory.c_str(), "<height>3</height>", "<height>2</height>"},
  };
  const std::vector<TTold> told = {
      {letters, "words <i> 1", "has the letter \"z\", which the set lacks"},
      {letters, "words <i> 4", "is word 2 but for case"},
      {letters, "words <i> 3", "has the letter \"b\""},
      {set, "Letters <i> 1", "is not a letter and its three pictures"},
      {set, "Letters <i> 8 highlight", "is 60 by 60, the other highlights 60 by 68"},
      {main, "sub 4 game 15 <game_params>", "no \"char_score\""},
      {fifteen, "field_data", "not 4 by 4 in 16 segments"},
      {memory, "Memory_Desc <object_pair> 2", "has type \"owl\""},
      {memory, "width", "4 by 2 cells, fewer than the 12 cards"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
