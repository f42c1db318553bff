// datacheck on the sun medallion, the lantern mosaic, the tower clock, the
// vault door and the door of beams: a copy of the data with faults in their
// rules and a misnamed sound and effect is told, each by its file and
// element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(TurningPuzzlesDataCheck, BrokenRulesAndMissingNamesAreToldByFileAndElement) {
  const std::string relief = "Data/Maps/village/Puzzles/relief.xml";
  const std::string mosaic = "Data/Maps/village/Puzzles/mosaic.xml";
  const std::string clock = "Data/Maps/village/Puzzles/clock.xml";
  const std::string vault = "Data/Maps/village/Puzzles/vault.xml";
  const std::string beams = "Data/Maps/village/Puzzles/beams.xml";
  const char* lastMinute =
      "<Sprite><States><i>spt_clock_minute_12</i></States><mutex>1</mutex><cursor>spt_cursor_hand"
      "</cursor><position><x>360</x><y>270</y></position></Sprite>";
  const char* lastTile =
      "<Sprite><States><i>spt_mosaic_15_drawn</i><i>spt_mosaic_15_normal</i><i>spt_mosaic_15_right"
      "</i></States><cursor>spt_cursor_hand-finger</cursor><position><x>510</x><y>420</y>"
      "</position><first_state>0</first_state><need_state>0</need_state></Sprite>";
  const std::vector<TEdit> edits = {
      // An eighth of a turn reads 44, never 45.
      {relief.c_str(), "<angles>44</angles>", "<angles>45</angles>"},
      // A tile loses its right look; the last tile is gone.
      {mosaic.c_str(), "<i>spt_mosaic_5_right</i>", ""},
      {mosaic.c_str(), lastTile, ""},
      {clock.c_str(), lastMinute, ""},
      {clock.c_str(), "<eng_vector><x>9</x><y>6</y></eng_vector>", ""},
      {vault.c_str(), "<points><eng_vector><x>-10</x><y>10</y></eng_vector></points>", ""},
      // Both rods become decoration; a sound and the effect are misnamed.
      {beams.c_str(), "<mutex>1</mutex>", "<mutex>0</mutex>"},
      {beams.c_str(), "<mutex>1</mutex>", "<mutex>0</mutex>"},
      {beams.c_str(), "<user_sound_place>beams_place<", "<user_sound_place>beams_plaice<"},
      {beams.c_str(), "<accept_particle>puzzle_sparkle<", "<accept_particle>puzzle_sparkel<"},
  };
  const std::vector<TTold> told = {
      {relief, "Sprite 1 <angles>", "target 45 is no reading of a piece"},
      {mosaic, "Sprite 5 <States>", "a tile needs three pictures"},
      {mosaic, "Sprites_Desc_States", "the board has 15 tiles"},
      {clock, "Sprites_Desc_States", "the minute hand (mutex 1) has 11 images"},
      {clock, "points", "it has 1 points"},
      {vault, "points", "no tolerance window"},
      {beams, "Sprites_Desc_States", "no beam (mutex 1)"},
      {beams, "Sprite 0 <user_sound_place>", "\"beams_plaice\" is not in the sound list"},
      {beams, "accept_particle", "\"puzzle_sparkel\" is not in the effect list"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
