// datacheck on the maps of the locations: a copy of the data with a fault in
// the free-play map, the maps' look by level or the village's end comic is
// told, each by its file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

const char* const kValley = "Data/Maps/Global_Map_Locations.xml";
const char* const kLook = "Data/Scripts/Game/GlobalMap.xml";
const char* const kVillageMap = "Data/Maps/village/Global_Map.xml";
const char* const kVillage = "Data/Maps/village/main.xml";
const char* const kParams = "Data/Game_Param.xml";

TEST(LocationMapDataCheck, BrokenMapsAndTheEndComicAreTold) {
  struct Case {
    const char* what;
    std::vector<TEdit> edits;
    std::vector<TTold> told;
  };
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
       {{kLook, "<back_spt></back_spt>", "<back_spt>_night</back_spt>"},
        {kLook, "<text></text>", "<text>fireflies</text>"}},
       {{kVillageMap, "room 0 <back_sprite> by level", "no sprite \"spt_village_map_night\""},
        {kVillageMap, "room 1 <back_sprite> by level", "no sprite \"spt_map_courtyard_night\""},
        {kLook, "Movies", "movie \"fireflies\" is not declared"}}},
      {"a map marker the animation list lacks",
       {{kParams, "<fallen_counters_coeff>",
         "<global_map_curent_anim>map_glow</global_map_curent_anim><fallen_counters_coeff>"}},
       {{kParams, "global_map_curent_anim", "animation \"map_glow\" is not in the list"}}},
      {"an end comic page the village's resources lack",
       {{kVillage, "<i>spt_comic_end_2</i>", "<i>spt_comic_end_3</i>"}},
       {{"data/Maps/village/main.xml", "block \"ember\" <comics_end>",
         "no sprite \"spt_comic_end_3\""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectToldExactly(CheckBrokenCopy(c.edits), c.told);
  }
}

}  // namespace
