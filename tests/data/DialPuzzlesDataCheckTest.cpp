// datacheck on the astrolabe, rose window, moon dial, globe and sluice gate:
// a copy of the data with one fault in each of their rules is told, each by
// its file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(DialPuzzlesDataCheck, BrokenRulesAreToldByFileAndElement) {
  const std::string astrolabe = "Data/Maps/village/Puzzles/astrolabe.xml";
  const std::string rose = "Data/Maps/village/Puzzles/rosewindow.xml";
  const std::string moon = "Data/Maps/village/Puzzles/moondial.xml";
  const std::string globe = "Data/Maps/village/Puzzles/globe.xml";
  const std::string sluice = "Data/Maps/village/Puzzles/sluice.xml";
  const std::vector<TEdit> edits = {
      // The outer disc has no steps; the middle one partners itself.
      {astrolabe.c_str(), "<angles>8</angles><first_angle>3<", "<angles>0</angles><first_angle>3<"},
      {astrolabe.c_str(), "<mutex>2</mutex>", "<mutex>1</mutex>"},
      // The middle glass ring has six steps to the reference's eight; the
      // tracery is misnamed.
      {rose.c_str(), "<angles>8</angles><first_angle>4<", "<angles>6</angles><first_angle>4<"},
      {rose.c_str(), "<over_back_image>spt_rosewindow_tracery<",
       "<over_back_image>spt_rosewindow_tracer<"},
      // The outer moon ring names ring 5 of 3.
      {moon.c_str(), "<mutex>1</mutex>", "<mutex>5</mutex>"},
      // A band wants 100 degrees, off the grid of 45.
      {globe.c_str(), "<need_state>315<", "<need_state>100<"},
      // The right dial leaves group 2 empty; the left one's target is 30.
      {sluice.c_str(), "<mutex>2</mutex>", "<mutex>3</mutex>"},
      {sluice.c_str(), "<points><eng_vector><x>45<", "<points><eng_vector><x>30<"},
  };
  const std::vector<TTold> told = {
      {astrolabe, "Sprite 0 <angles>", "angles 0 is below 1"},
      {astrolabe, "Sprite 1 <mutex>", "names itself as its partner"},
      {rose, "Sprite 1 <angles>", "angles 6 differs from the reference circle's 8"},
      {rose, "over_back_image", "no sprite \"spt_rosewindow_tracer\""},
      {moon, "Sprite 0 <mutex>", "partner 5 of 3 elements is not in the list"},
      {globe, "Sprite 2 <need_state>", "need_state 100 is not on the grid of 45 degrees"},
      {sluice, "Sprites_Desc_States", "no dial with a picture in group 2"},
      {sluice, "points", "the target x of 30 is neither 0 nor 45"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
