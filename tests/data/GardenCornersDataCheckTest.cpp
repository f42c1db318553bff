// datacheck on the garden's corners (the hidden-object variants): a copy of
// the data with faults in their records, scenes or lenses is told, each by
// its file and element, and nothing else. The shed's record stands in for
// the variants the garden plays elsewhere by its type code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

const char* const kMain = "Data/Maps/village/main.xml";
const std::string kMainTold = "data/Maps/village/main.xml";
const char* const kLenses = "Data/Scripts/Game/Lenses.res";
const std::string kShed = "sub 1 game 51";
const std::string kRack = "sub 1 game 52";
const std::string kBoard = "sub 1 game 56";
const char* const kShedType = "<game_type>6</game_type>\n          <game_params><i>finds:feather";

TEST(GardenCornersDataCheck, BrokenVariantsAreToldByRecord) {
  struct Case {
    const char* what;
    std::vector<TEdit> edits;
    std::vector<TTold> told;
  };
  const Case cases[] = {
      {"the lantern without its sheet or hint alpha",
       {{kLenses, "Sprite spt_lantern ", "Sprite spt_lanterns "},
        {kMain, "<i>hint_alpha:90</i>", ""}},
       {{kMainTold, kShed, "no sprite \"spt_lantern\" in Data/main.res"},
        {kMainTold, kShed, "no \"hint_alpha\" parameter"}}},
      {"a magnifier without its lens, scale or size",
       {{kMain, kShedType, "<game_type>8</game_type>\n          <game_params><i>finds:feather"},
        {kLenses, "Sprite spt_lupa ", "Sprite spt_lupas "}},
       {{kMainTold, kShed, "no sprite \"spt_lupa\""},
        {kMainTold, "sub 1 game 53", "no sprite \"spt_lupa\""},
        {kMainTold, kShed, "magnifier \"scale\" not above 0"},
        {kMainTold, kShed, "no \"width\""},
        {kMainTold, kShed, "no \"height\""},
        {kMainTold, kShed, "no \"dx\""},
        {kMainTold, kShed, "no \"dy\""}}},
      {"differences in one field",
       {{kMain, kShedType, "<game_type>4</game_type>\n          <game_params><i>finds:feather"}},
       {{kMainTold, kShed, "a differences game needs two fields"}}},
      {"a revert game whose items nothing waits for",
       {{kMain, kShedType, "<game_type>43</game_type>\n          <game_params><i>finds:feather"}},
       {{kMainTold, kShed, "no object waits for the handed-out item \"feather\""},
        {kMainTold, kShed, "no object waits for the handed-out item \"bottle\""},
        {kMainTold, kShed, "no object waits for the handed-out item \"boot\""}}},
      // A parameter is the first entry holding its name: after the finds,
      // "glass" is taken from the hourglass's entry, which has no value.
      {"the greenhouse's glass read from the finds",
       {{kMain, "<i>glass:spt_garden_glass</i><i>finds:candle#1|bell#1|hourglass#1</i>",
         "<i>finds:candle#1|bell#1|hourglass#1</i><i>glass:spt_garden_glass</i>"}},
       {{kMainTold, "sub 1 game 54", "no \"glass\" parameter"}}},
      {"a bench object without its silhouette, and one whose picture is missing",
       {{"Data/Maps/village/Objects/cup.xml",
         "<sprite_silhouette>spt_cup_silhouette</sprite_silhouette>", ""},
        {"Data/Maps/village/Garden.res", "Sprite spt_teapot_silhouette ",
         "Sprite spt_teapot_shadow "}},
       {{kMainTold, "sub 1 game 55", "\"cup\" has no sprite_silhouette"},
        {"Data/Maps/village/Objects/teapot.xml", "sprite_silhouette", "spt_teapot_silhouette"}}},
      {"a pair type with one object left in the woodpile",
       {{"Data/Maps/village/Puzzles/garden_woodpile.xml", "<name>bottle</name>",
         "<name>cup</name>"}},
       {{kMainTold, "sub 1 game 58", "fewer than two objects of the pair type \"bottle\""}}},
      // Members are read in their declared order: one written early ends the
      // read, and the steps after it are lost (the game would never start).
      {"the noticeboard's description key before its story steps",
       {{kMain,
         "<game_behavior><i>game</i></game_behavior>\n          <game_capiton>The "
         "Noticeboard</game_capiton>\n          <game_desc_local>board_notes</game_desc_local>",
         "<game_desc_local>board_notes</game_desc_local>\n          "
         "<game_behavior><i>game</i></game_behavior>\n          <game_capiton>The "
         "Noticeboard</game_capiton>"}},
       {{kMainTold, kBoard,
         "<game_behavior> and what follows it not read (members out of order?)"}}},
      {"the noticeboard's text missing",
       {{"Data/Maps/village/Localization.xml", "<Token>board_notes</Token>",
         "<Token>board_note</Token>"}},
       {{kMainTold, kBoard,
         "game_desc_local \"board_notes\" is not in data/Maps/village/Localization.xml"}}},
      {"a tool rack with nothing to take",
       {{kMain, "Puzzles/garden_rack.xml", "Puzzles/garden_shed.xml"}},
       {{kMainTold, kRack, "no object goes to the inventory"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectToldExactly(CheckBrokenCopy(c.edits), c.told);
  }
}

}  // namespace
