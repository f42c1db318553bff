// datacheck on the music lock, the strongbox lid, the bell clockwork and the
// window box: a
// copy of the data with one fault in each of their rules is told, each by
// its file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(CodePuzzlesDataCheck, BrokenRulesAreToldByFileAndElement) {
  const std::string keypad = "Data/Maps/village/Puzzles/keypad.xml";
  const std::string locker = "Data/Maps/village/Puzzles/locker.xml";
  const std::string gears = "Data/Maps/village/Puzzles/gears.xml";
  const std::string box = "Data/Maps/village/Puzzles/windowbox.xml";
  const std::vector<TEdit> edits = {
      // A code of five entries for four lamps and the fail lamp, its last a
      // value no key enters.
      {keypad.c_str(), "<x>4</x><y>0</y></eng_vector></points>",
       "<x>4</x><y>0</y></eng_vector><eng_vector><x>2</x><y>0</y></eng_vector>"
       "<eng_vector><x>7</x><y>0</y></eng_vector></points>"},
      // The first lamp lost its lit picture.
      {keypad.c_str(), "<i>spt_keypad_lamp</i><i>spt_keypad_lamp_lit</i></States><mutex>101<",
       "<i>spt_keypad_lamp</i></States><mutex>101<"},
      // The lid's last pin is gone: 23 points.
      {locker.c_str(), "<eng_vector><x>500</x><y>350</y></eng_vector>", ""},
      // The overlap range runs backwards.
      {gears.c_str(), "<x>2</x><y>12</y>", "<x>12</x><y>2</y>"},
      // The first tulip lost its finished look; the last rose left the
      // roses' group, so their ring lacks a number.
      {box.c_str(), "<i>spt_windowbox_tulip0_finished</i>", ""},
      {box.c_str(), "<mutex>1</mutex><sequence>0</sequence>",
       "<mutex>2</mutex><sequence>0</sequence>"},
  };
  const std::vector<TTold> told = {
      {keypad, "points", "a code of 5 entries for 5 lamps"},
      {keypad, "points entry 4", "code value 7.000000 is entered by no key"},
      {keypad, "Sprite 5 <States>", "a lamp of fewer than two pictures never lights"},
      {locker, "points", "23 pins, fewer than 24"},
      {gears, "points entry 0", "the least overlap is above the greatest"},
      {box, "Sprite 0 <States>", "5 pictures, fewer than six"},
      {box, "Sprite 7 <mutex>", "a flower outside groups 0 and 1 is never painted"},
      {box, "Sprites_Desc_States", "the sequence numbers of group 1 do not run 0 to 2 - 1"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
