// datacheck on the workroom's route board, sea chest, lantern glasses, spice
// rack and carved animals: a copy of the data with faults in their rules is
// told, each by its file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(PlacePuzzlesDataCheck, BrokenRulesAreToldByFileAndElement) {
  const std::string route = "Data/Maps/village/Puzzles/routeboard.xml";
  const std::string chest = "Data/Maps/village/Puzzles/seachest.xml";
  const std::string glasses = "Data/Maps/village/Puzzles/glasses.xml";
  const std::string spices = "Data/Maps/village/Puzzles/spicerack.xml";
  const std::vector<TEdit> edits = {
      // The red token stands beside every peg; the square leads to a peg 8
      // that is not there; the mill's groove lacks its closing bar, so the
      // blue token cannot leave it for the well.
      {route.c_str(), "<mutex>1</mutex><cursor>spt_cursor_hand-finger</cursor><position><x>170<",
       "<mutex>1</mutex><cursor>spt_cursor_hand-finger</cursor><position><x>176<"},
      {route.c_str(), "<neighbors>2|4|</neighbors>", "<neighbors>2|4|8|</neighbors>"},
      {route.c_str(), "<neighbors>7|</neighbors>", "<neighbors>7</neighbors>"},
      // The lid opening loops; the bone key becomes a fourth keyhole after
      // the keys, which no set fills; the bone key's picture turns about its
      // middle.
      {"Data/Scripts/Animations/Animations.res", "mode = FORWARD,NOLOOP hotspot = 0,0",
       "mode = FORWARD,LOOP hotspot = 0,0"},
      {chest.c_str(), "<mutex>0</mutex>", "<mutex>10</mutex>"},
      {"Data/Maps/village/Puzzles.res", "chest_key_bone.png\" rect = 0,0,44,120 }",
       "chest_key_bone.png\" rect = 0,0,44,120 hotspot = 22,60 }"},
      // Two glasses share number 3; a blue glass turns green, so three hold
      // pair 2 and one pair 3; the last slot loses its bend vector.
      {glasses.c_str(), "<first_state>4</first_state>", "<first_state>3</first_state>"},
      {glasses.c_str(), "<mutex>3</mutex>", "<mutex>2</mutex>"},
      {glasses.c_str(), "<eng_vector><x>12</x><y>100</y></eng_vector></points>", "</points>"},
      // The pepper jar's hook is a pixel off every start place.
      {spices.c_str(), "<need_position><x>435<", "<need_position><x>436<"},
  };
  const std::vector<TTold> told = {
      {route, "Sprite 7 <position>", "stands exactly on no peg"},
      {route, "Sprite 0 <neighbors>", "id 8 in \"2|4|8|\" names no peg"},
      {route, "Sprite 9 <need_state>", "to no way onto target peg 5"},
      {chest, "fire_anim", "loops (anim_seachest_lid): its play never ends"},
      {chest, "Sprite 6 <mutex>", "a keyhole after a key"},
      {chest, "Sprites_Desc_States", "no set has keys for all 4 keyholes"},
      {chest, "Sprite 6 <States>", "hot spot at 22,60, not at the corner"},
      {glasses, "Sprite 4 <first_state>", "first_state 3 is Sprite 3's as well"},
      {glasses, "Sprite 0 <mutex>", "pair 2 is held by 3 glasses"},
      {glasses, "Sprite 4 <mutex>", "pair 3 is held by 1 glass,"},
      {glasses, "points", "slot 5 has no bend vector"},
      {spices, "Sprite 0 <need_position>", "target 436,150 is not a start place"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
