// datacheck on the maps of the locations: a copy of the data with a fault in
// the free-play map, the maps' look by level, the lanterns lit by level, the
// village's end comic or a window's object without its button is told, each
// by its file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

// Runs a table of deliberate faults through the data check: each case's text edits go to
// CheckBrokenCopy, and what that returns is held against the case's list of expected problems. The
// paths here name the file to edit and, in most cases, also the file the problem is told of. The
// two can differ, since a bad value in one file may only show where another file's names are
// combined with it.
const char* const kValley = "Data/Maps/Global_Map_Locations.xml";
// An ending set here is joined to each room's own background name, so one edit is told once per
// room and against the village's map: "_moonlit" gives "spt_village_map_moonlit" for room 0 and
// "spt_map_courtyard_moonlit" for room 1.
const char* const kLook = "Data/Scripts/Game/GlobalMap.xml";
const char* const kVillageMap = "Data/Maps/village/Global_Map.xml";
// Used for the edit only. The expected problem spells its path out with a lower-case "data/", as
// does the one for the workshop's file.
const char* const kVillage = "Data/Maps/village/main.xml";
const char* const kParams = "Data/Game_Param.xml";
const char* const kLevels = "Data/Maps/village/map_levels.xml";
const char* const kWorkshop = "Data/Maps/village/Subs/sub0/game0.xml";

TEST(LocationMapDataCheck, BrokenMapsAndTheEndComicAreTold) {
  // An edit is a file, the text to find and its replacement; an expected problem is a file, the
  // element and the message.
  struct Case {
    const char* what;
    std::vector<TEdit> edits;
    std::vector<TTold> told;
  };
  // A reference that leads nowhere is expected once, without follow-up problems: with sub-location
  // 9 missing, nothing is told of the start game inside it. Numbers may also form names:
  // <sub_object> 2 asks for the button "subsublocation_btn2".
  const Case cases[] = {
      {"a free-play spot of a location the level list does not have",
       {{kValley, "<name>village</name>", "<name>hamlet</name>"}},
       {{kValley, "sub \"hamlet\" <name>", "no location \"hamlet\""}}},
      {"a free-play spot starting a game its sub-location lacks, and a skin missing",
       {{kValley, "<start_game>0</start_game>", "<start_game>7</start_game>"},
        {kValley, "<sprite>spt_valley_village_over</sprite>",
         "<sprite>spt_valley_villge_over</sprite>"}},
       {{kValley, "sub \"village\" <start_game>", "no game 7 in sub-location 0"},
        {kValley, "sub \"village\"", "no sprite \"spt_valley_villge_over\""}}},
      {"a free-play sub-location the village lacks and no valley picture",
       {{kValley, "<sub_location>0</sub_location>", "<sub_location>9</sub_location>"},
        {kValley, "<back_sprite>spt_valley_map</back_sprite>",
         "<back_sprite>spt_valley</back_sprite>"}},
       {{kValley, "sub \"village\" <sub_location>", "no sub-location 9"},
        {kValley, "<back_sprite>", "no sprite \"spt_valley\""}}},
      {"a level's background that no room has, and a movie not declared",
       {{kLook, "<back_spt>_night</back_spt>", "<back_spt>_moonlit</back_spt>"},
        {kLook, "<text>map_fireflies</text>", "<text>fireflies</text>"}},
       {{kVillageMap, "room 0 <back_sprite> by level", "no sprite \"spt_village_map_moonlit\""},
        {kVillageMap, "room 1 <back_sprite> by level", "no sprite \"spt_map_courtyard_moonlit\""},
        {kLook, "Movies", "movie \"fireflies\" is not declared"}}},
      {"a map marker the animation list lacks",
       {{kParams, "<global_map_curent_anim>map_marker</global_map_curent_anim>",
         "<global_map_curent_anim>map_glow</global_map_curent_anim>"}},
       {{kParams, "global_map_curent_anim", "animation \"map_glow\" is not in the list"}}},
      {"a level's lantern the village's resources lack",
       {{kLevels, "<spt_name>spt_map_lantern</spt_name>", "<spt_name>spt_map_lanter</spt_name>"}},
       {{kLevels, "level_sprite", "no sprite \"spt_map_lanter\""}}},
      {"an end comic page the village's resources lack",
       {{kVillage, "<i>spt_comic_end_2</i>", "<i>spt_comic_end_3</i>"}},
       {{"data/Maps/village/main.xml", "block \"ember\" <comics_end>",
         "no sprite \"spt_comic_end_3\""}}},
      {"an object of a window that no button opens",
       {{kWorkshop, "<name>cupboard_oil</name><sub_object>1</sub_object>",
         "<name>cupboard_oil</name><sub_object>2</sub_object>"}},
       {{"data/Maps/village/Subs/sub0/game0.xml", "object \"cupboard_oil\" <sub_object>",
         "no layer-2 button \"subsublocation_btn2\""}}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, as all of them share the one check below.
    SCOPED_TRACE(c.what);
    ExpectToldExactly(CheckBrokenCopy(c.edits), c.told);
  }
}

}  // namespace
