// datacheck on the boards' bonus items and their special bonus cells: an
// item of no bonus kind, without a burst or outside the static inventory's
// places, and a board entry whose colour or item no description has, or
// whose glimmer or mark is missing, are each told by file and member, and
// nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(Match3BonusDataCheck, BrokenBonusItemsAreToldByFileAndMember) {
  const std::string kaleidoscope = "Data/Maps/village/Objects/Match3/bonus_kaleidoscope.xml";
  const std::string prism = "Data/Maps/village/Objects/Match3/bonus_prism.xml";
  const std::string skyrocket = "Data/Maps/village/Objects/Match3/bonus_skyrocket.xml";
  const std::string firework = "Data/Maps/village/Objects/Match3/bonus_firework.xml";
  const std::vector<TEdit> edits = {
      {kaleidoscope.c_str(), "<type>color_destroy</type>", "<type>colour_destroy</type>"},
      {prism.c_str(), "<i>m3_bonus_burst</i>", "<i>m3_bonus_blast</i>"},
      {skyrocket.c_str(), "<inventory_slot>2</inventory_slot>",
       "<inventory_slot>6</inventory_slot>"},
      {firework.c_str(),
       "<animation><name>accepted</name><states><i>m3_bonus_burst</i></states></animation>", ""},
  };
  const std::vector<TTold> told = {
      {kaleidoscope, "type", "\"colour_destroy\" is no bonus kind"},
      {prism, "animation_descs \"accepted\" <states>", "m3_bonus_blast"},
      {prism, "animation_descs \"accepted\"", "no burst"},
      {skyrocket, "inventory_slot", "place 6, but the static inventory has 6"},
      {firework, "animation_descs \"accepted\"", "no burst"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

TEST(Match3BonusDataCheck, BrokenSpecialCellEntriesAreToldByBoardAndMember) {
  const char* porch = "Data/Maps/village/Match3/porch.xml";
  const char* cages = "Data/Maps/village/Match3/cages.xml";
  const std::vector<TEdit> edits = {
      {porch, "<type_init>m3_amber</type_init><percent>30",
       "<type_init>m3_opal</type_init><percent>30"},
      {porch, "<type_bonus>tri</type_bonus>", "<type_bonus>triangle</type_bonus>"},
      {cages, "<special_bonus_cell_fx>m3_special<", "<special_bonus_cell_fx>m3_sparkle<"},
      {cages, "<no_active_cell_spt>spt_m3_keg_mark<", "<no_active_cell_spt>spt_m3_keg_badge<"},
  };
  // The boards are told by the path their folder's listing gives.
  const std::string toldPorch = "data/Maps/village/Match3/porch.xml";
  const std::string toldCages = "data/Maps/village/Match3/cages.xml";
  ExpectToldExactly(
      CheckBrokenCopy(edits),
      {{toldPorch, "bonus_special_array 1 <type_init>", "\"m3_opal\" is the type of none"},
       {toldPorch, "bonus_special_array 4 <type_bonus>",
        "\"triangle\" is the type of no item of match3_elements_objects_inventory"},
       {toldCages, "bonus_special_array 1 <special_bonus_cell_fx>", "m3_sparkle"},
       {toldCages, "bonus_special_array 3 <no_active_cell_spt>", "spt_m3_keg_badge"}});
}

}  // namespace
