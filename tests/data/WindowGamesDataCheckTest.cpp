// datacheck on the workshop's window games: a copy of the data whose
// painting's board cannot hold its squares, and one whose painting names a
// missing look and whose window skins name a missing button sprite and a
// missing effect, are told each by file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(WindowGamesDataCheck, BrokenRulesAreToldByFileAndElement) {
  // The location file is told by the path the level list gives it.
  const char* const mainFile = "Data/Maps/village/main.xml";
  const std::string main = "data/Maps/village/main.xml";
  const std::string painting = "Data/Maps/village/Puzzles/painting.xml";
  const std::string record = "sub 0 game 2";
  // The side of 320 by 200 in six is 103: three squares in one row.
  ExpectToldExactly(
      CheckBrokenCopy({{painting.c_str(), "<width>300</width>", "<width>320</width>"}}),
      {{painting, "field_data", "columns x rows differ from segments"}});
  ExpectToldExactly(
      CheckBrokenCopy({
          {painting.c_str(), "<over_image>spt_painting_over<", "<over_image>spt_painting_ovr<"},
          {painting.c_str(), "<active_image>spt_painting_home</active_image>", ""},
          {mainFile, "<button_skip_spt_over>spt_workshop_skip_hover<",
           "<button_skip_spt_over>spt_workshop_skip_hovr<"},
          {mainFile, "<i>particle:paint_flecks</i>", "<i>particle:paint_fleck</i>"},
      }),
      {{painting, "over_image", "no sprite \"spt_painting_ovr\""},
       {painting, "active_image", "no picture"},
       {main, "sub 0 game 0 <subgames> \"workshop_cupboard\" <button_skip_spt_over>",
        "no sprite \"spt_workshop_skip_hovr\""},
       {main, record + " <game_params> particle", "effect \"paint_fleck\""}});
}

}  // namespace
