// datacheck on the workshop's order slate (word search) and torn map
// (strange puzzle): a copy of the data with faults in their rules is told,
// each by its file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

const char* const kMain = "Data/Maps/village/main.xml";
// The location file as datacheck names it.
const std::string kMainTold = "data/Maps/village/main.xml";
const std::string kSlate = "Data/Maps/village/Puzzles/slate.xml";
const std::string kMap = "Data/Maps/village/Puzzles/tornmap.xml";

TEST(WordGamesDataCheck, BrokenRulesAreToldByFileAndElement) {
  struct Case {
    const char* what;
    std::vector<TEdit> edits;
    std::vector<TTold> told;
  };
  const Case cases[] = {
      {"letters, pictures and targets",
       {// Two letters short of the 35 cells.
        {kSlate.c_str(), "BHUKTVY</words>", "BHUKT</words>"},
        {kSlate.c_str(), "spt_slate_letters_lit", "spt_slate_letters_bright"},
        {kMap.c_str(), "<i>spt_tornmap_1_pinned</i>", "<i>spt_tornmap_1_pined</i>"},
        // The last piece's place beyond the window's right edge.
        {kMap.c_str(), "<need_position><x>280</x><y>300</y>",
         "<need_position><x>780</x><y>300</y>"}},
       {{kSlate, "words", "33 letters for 35 cells"},
        {kSlate, "Puzzle <active_image>", "no sprite \"spt_slate_letters_bright\""},
        {kMap, "Sprite 1 <States_Finished>", "no sprite \"spt_tornmap_1_pined\""},
        {kMap, "Sprite 3 <need_position>", "target 780,300 lies off the 720 by 540 board"}}},
      // A word the grid does not hold, and one that bends: W, I, C lie
      // slanting but K does not follow them.
      {"words off the grid",
       {{kMain, "finds:lantern#1|wick#1", "finds:lantern#1|wich#1"}, {kMain, "|oil#1|", "|oak#1|"}},
       {{kMainTold, "sub 0 game 61 <game_params> finds", "word \"wich\" lies in the grid"},
        {kMainTold, "sub 0 game 61 <game_params> finds", "word \"oak\" lies in the grid"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectToldExactly(CheckBrokenCopy(c.edits), c.told);
  }
}

}  // namespace
