// datacheck on the loft's puzzle descriptions: a copy of the data with one
// fault in each rule of the games and a misnamed picture, sound and effect
// is told, each by its file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(PuzzleDataCheck, BrokenRulesAndMissingNamesAreToldByFileAndElement) {
  const std::string safe = "Data/Maps/village/Puzzles/safe.xml";
  const std::string door = "Data/Maps/village/Puzzles/door.xml";
  const std::string chain = "Data/Maps/village/Puzzles/chain.xml";
  const std::string eyes = "Data/Maps/village/Puzzles/eyes.xml";
  const std::vector<TEdit> edits = {
      {safe.c_str(), "<i>spt_safe_moon</i>", "<i>spt_safe_mon</i>"},
      {safe.c_str(), "<user_sound1>puzzle_click<", "<user_sound1>puzzle_clik<"},
      // The third dial needs a fifth face of four.
      {safe.c_str(), "<need_state>1</need_state>", "<need_state>4</need_state>"},
      // The first panel loses its selected look.
      {door.c_str(), "<i>spt_door_4_selected</i>", ""},
      {chain.c_str(), "<mutex>1</mutex>", "<mutex>4</mutex>"},
      {chain.c_str(), "<particle_fx>puzzle_sparkle<", "<particle_fx>puzzle_sparkel<"},
      // The first eye opens an eye of nine.
      {eyes.c_str(), "<neighbors>1|2</neighbors>", "<neighbors>1|9</neighbors>"},
  };
  const std::vector<TTold> told = {
      {safe, "Sprite 0 <States>", "no sprite \"spt_safe_mon\""},
      {safe, "Sprite 0 <user_sound>", "\"puzzle_clik\" is not in the sound list"},
      {safe, "Sprite 2", "need_state 4 is not one of its 4 pictures"},
      {door, "Sprite 0", "four pictures"},
      {chain, "Sprites_Desc_States", "one source (mutex 1), it has 0"},
      {chain, "Sprite 1 <particle_fx>", "\"puzzle_sparkel\" is not in the effect list"},
      {eyes, "Sprite 0 <neighbors>", "eye index 9 of 7 eyes"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
