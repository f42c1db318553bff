// datacheck on the bar gate, card pairs, garden door and maze: a copy of the
// data with their rules broken is told, each fault by its file and element,
// and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(MovingPuzzlesDataCheck, BrokenRulesAreToldByFileAndElement) {
  const std::string gate = "Data/Maps/village/Puzzles/gate.xml";
  const std::string cards = "Data/Maps/village/Puzzles/cards.xml";
  const std::string garden = "Data/Maps/village/Puzzles/garden.xml";
  const std::string maze = "Data/Maps/village/Puzzles/maze.xml";
  const std::vector<TEdit> edits = {
      // The second bar's entry gone: four points for five bars, three down.
      {gate.c_str(), "<eng_vector><x>0</x><y>0</y></eng_vector>", ""},
      // The first owl becomes a key: a pair of three and an owl alone.
      {cards.c_str(), "<i>spt_card_owl</i></States><mutex>3</mutex>",
       "<i>spt_card_owl</i></States><mutex>2</mutex>"},
      // The tulip of kind 3 leaves kind 2 out of the kind list; three
      // points for two kinds counted; a seed bag of kind -1.
      {garden.c_str(), "<i>spt_garden_tulip</i></States><mutex>2</mutex>",
       "<i>spt_garden_tulip</i></States><mutex>3</mutex>"},
      {garden.c_str(), "<max_count>3</max_count>", "<max_count>2</max_count>"},
      {garden.c_str(), "<mutex>0</mutex>", "<mutex>-1</mutex>"},
      // The ball turns into a second reset lever; the switches are gone.
      {maze.c_str(), "<mutex>1</mutex>", "<mutex>6</mutex>"},
      {maze.c_str(), "<points><eng_vector><x>1</x><y>1</y></eng_vector></points>", ""},
  };
  const std::vector<TTold> told = {
      {gate, "points", "5 bars (mutex 0) but 4 points entries"},
      {cards, "Sprite 2 <mutex>", "pair 2 is on 3 cards, not two"},
      {cards, "Sprite 5 <mutex>", "pair 3 is on 1 card, not two"},
      {garden, "Sprite 5 <mutex>", "kind 3 is not in the kind list"},
      {garden, "points", "3 entries, more than max_count 2"},
      {garden, "Sprite 0 <mutex>", "mutex -1 is negative"},
      {maze, "Sprites_Desc_States", "one ball (mutex 1), it has 0"},
      {maze, "points", "no entry"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
