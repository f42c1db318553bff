// datacheck on the workroom's hoist, hearthstone, brass tray, shutter and
// counterweights: a copy of the data with faults in their rules, those read
// from the pixels a piece starts on among them, is told each by its file
// and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(SliderPuzzlesDataCheck, BrokenRulesAreToldByFileAndElement) {
  const std::string lift = "Data/Maps/village/Puzzles/lift.xml";
  const std::string stones = "Data/Maps/village/Puzzles/stones.xml";
  const std::string tray = "Data/Maps/village/Puzzles/tray.xml";
  const std::string shutter = "Data/Maps/village/Puzzles/shutter.xml";
  const std::string weights = "Data/Maps/village/Puzzles/weights.xml";
  const std::vector<TEdit> edits = {
      // The handle starts in the frayed end of the branch, on the path but
      // off the safe stretch, and its solving height is its start.
      {lift.c_str(), "<position><x>120</x><y>460</y></position><min_height>118<",
       "<position><x>380</x><y>300</y></position><min_height>300<"},
      // The figure loses its last point.
      {stones.c_str(), "<eng_vector><x>200</x><y>200</y></eng_vector></points>", "</points>"},
      // The bead has one picture and starts beside the top channel.
      {tray.c_str(), "<i>spt_tray_bead</i><i>spt_tray_bead</i><i>spt_tray_bead_held</i>",
       "<i>spt_tray_bead</i>"},
      {tray.c_str(), "<position><x>150</x><y>110</y>", "<position><x>150</x><y>150</y>"},
      // The frame reads as plate 0; the top plate's range reaches past its
      // left limit; the bottom plate's right arrow names plate 3.
      {shutter.c_str(), "<mutex>50</mutex>", "<mutex>0</mutex>"},
      {shutter.c_str(), "<min_height>236<", "<min_height>150<"},
      {shutter.c_str(), "<mutex>301</mutex>", "<mutex>401</mutex>"},
      // The left weight's mark is above its highest place.
      {weights.c_str(), "<y>180</y></need_position>", "<y>90</y></need_position>"},
  };
  const std::vector<TTold> told = {
      {lift, "Sprite 2 <position>", "starts off the track's mask of where the cabin stays up"},
      {lift, "Sprite 2 <min_height>", "min_height 300 is not above the handle's start at y 300"},
      {stones, "points", "13 points, not fourteen"},
      {tray, "Sprite 4 <States>", "a piece needs three pictures (drawn, at rest, held), it has 1"},
      {tray, "Sprite 4 <position>", "the piece starts off the board's opaque pixels"},
      {shutter, "Sprite 9 <mutex>", "plate 0 again"},
      {shutter, "Sprite 0 <min_height>",
       "target range 150 to 244 is not within the plate's "
       "reach 160 to 320"},
      {shutter, "Sprite 8 <mutex>", "an arrow of plate 3, which is not there"},
      {weights, "Sprite 0 <need_position>",
       "the mark at y 90 is outside the open interval (100, "
       "440)"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
