// The data checks of the fair's match-3 boards, on a broken copy of the
// bundled data: goals that are no goal or lack their number, a "find_objects"
// board with nothing to find or a colour it does not deal, counter jars for
// no listed type or a HUD circle that is not there, a gun board without its
// spawn period, artefacts without a description or a place, and a stall
// or the noticeboard (whose window plays the small board) whose board does
// not load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "DataCopy.h"

namespace {

struct TExpectedProblem {
  std::string file;
  std::string element;
  std::string words;
};

TEST(Match3RecordCheck, BrokenBoardRecordsAreNamedByFileAndMember) {
  const CDataCopy copy;
  const char* main = "Data/Maps/village/main.xml";
  const std::string boards = "Data/Maps/village/Match3/";
  ASSERT_TRUE(copy.Replace(main, "<i>game_accept:scores</i>", "<i>game_accept:score</i>"));
  ASSERT_TRUE(
      copy.Replace(main, "<i>game_accept:clear_cells</i>", "<i>game_accept:find_objects</i>"));
  ASSERT_TRUE(copy.Replace(main, "|m3_sapphire#15", "|m3_pearl#15"));
  ASSERT_TRUE(copy.Replace(main, "game_accept_param:60", "game_accept_param:sixty"));
  ASSERT_TRUE(copy.Replace(main, "Match3/compass.xml", "Match3/compas.xml"));
  ASSERT_TRUE(copy.Replace(main, "bonus_artefact:lantern_tassel", "bonus_artefact:lantern_tassle"));
  ASSERT_TRUE(copy.Replace(main, "Match3/mini.xml", "Match3/minni.xml"));
  ASSERT_TRUE(copy.Replace((boards + "wicks.xml").c_str(), "<index>1</index>", "<index>5</index>"));
  ASSERT_TRUE(copy.Replace((boards + "lockets.xml").c_str(),
                           "<time_spawn_period>40</time_spawn_period>", ""));
  ASSERT_TRUE(copy.Replace("Data/Maps/village/Objects/Fair/lantern_pane_green.xml",
                           "<inventory_slot>0</inventory_slot>",
                           "<inventory_slot>7</inventory_slot>"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::string record = "data/Maps/village/main.xml";
  const std::vector<TExpectedProblem> expected = {
      {record, "sub 3 game 0 <subgames> \"stall_curios\"",
       "the board \"Data/Maps/village/Match3/compas.xml\" of game 7"},
      {record, "sub 3 game 0 <subgames> \"fair_noticeboard\"",
       "the board \"Data/Maps/village/Match3/minni.xml\" of game 10"},
      {record, "sub 3 game 1 game_params \"game_accept\"", "\"score\" is no goal"},
      {record, "sub 3 game 2 game_params \"finds\"", "nothing to find"},
      {record, "sub 3 game 3 game_params \"finds\"",
       "\"m3_pearl\" is not among the board's colours"},
      {boards + "wicks.xml", "find_counters_interface_pos \"m3_sapphire\"",
       "no type of the record's"},
      {boards + "wicks.xml", "find_counters_interface_pos \"m3_sapphire\" <index>",
       "no counter circle 5"},
      {record, "sub 3 game 4 game_params \"game_accept_param\"", "needs a number"},
      {boards + "lockets.xml", "time_spawn_period", "a gun board"},
      {record, "sub 3 game 6 game_params \"bonus_artefact\"",
       "\"lantern_pane_green\" has place 7, but the static inventory has 6"},
      {record, "sub 3 game 7", "match-3 board \"Data/Maps/village/Match3/compas.xml\" missing"},
      {record, "sub 3 game 9 game_params \"bonus_artefact\"",
       "\"lantern_tassle\" has no description"},
      {record, "sub 3 game 10", "match-3 board \"Data/Maps/village/Match3/minni.xml\" missing"},
  };
  ASSERT_EQ(problems.size(), expected.size()) << DescribeProblems(problems);
  for (size_t i = 0; i < problems.size(); ++i) {
    EXPECT_EQ(problems[i].file, expected[i].file) << DescribeProblems(problems);
    EXPECT_EQ(problems[i].element, expected[i].element) << DescribeProblems(problems);
    EXPECT_NE(problems[i].message.find(expected[i].words), std::string::npos)
        << DescribeProblems(problems);
  }
}

}  // namespace
