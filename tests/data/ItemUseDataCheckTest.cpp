// The data checks of items used on scene objects, on a broken copy of the
// bundled data: a refusal note that is not there, a part that names no
// description, a find-then-open task and a carried record that name no type
// of the location, a record for a game the location does not have, a
// passage to a sub-location it does not have and one to a game its
// sub-location does not have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "DataCopy.h"
#include "ToldProblems.h"

namespace {

TEST(ItemUseDataCheck, BrokenItemUseAndCarriedRecordsAreNamed) {
  const CDataCopy copy;
  const std::string main = "data/Maps/village/main.xml";
  const std::string objects = "Data/Maps/village/Objects/";
  const auto file = [&](const char* name) { return objects + name + ".xml"; };
  ASSERT_TRUE(
      copy.Replace(file("hinge").c_str(), "Notes/hinge_refusal.xml", "Notes/hinge_refusel.xml"));
  ASSERT_TRUE(copy.Replace(file("oil_can").c_str(), "<layer>",
                           "<parts_names><i>oil_cann</i></parts_names><layer>"));
  ASSERT_TRUE(
      copy.Replace("Data/Maps/village/main.xml", "<open>locked_mailbox<", "<open>locked_mailbx<"));
  ASSERT_TRUE(copy.Replace("Data/Maps/village/main.xml", "<game>50</game><sublocation>1<",
                           "<game>89</game><sublocation>1</sublocation></subgame><subgame>"
                           "<clk_object>locked_mailbox</clk_object><sublocation>5<"));
  ASSERT_TRUE(copy.Replace("Data/Maps/village/main.xml", "<exit_pos>",
                           "<iterated_objects><object><type>fountian</type><game_n>0</game_n>"
                           "</object><object><type>kettle</type><game_n>97</game_n></object>"
                           "</iterated_objects><exit_pos>"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<TTold> expected = {
      {file("oil_can"), "parts_names", "\"oil_cann\" names no description"},
      {file("hinge"), "state 1 <false_inventory_click_dialog>", "hinge_refusel.xml\" missing"},
      {main, "sub 0 game 0 <find_open_objects>", "\"locked_mailbx\" has no description"},
      {main, "sub 0 game 0 <iterated_objects>", "\"fountian\" has no description"},
      {main, "sub 0 game 0 <iterated_objects>", "game 97 is no game of the location"},
      {main, "sub 0 game 0 <subgames>", "passage to sub-location 5"},
      {main, "sub 0 game 0 <subgames> \"garden_door\"",
       "game 89 is no record of the sub-location it leads to"},
  };
  ExpectToldExactly(problems, expected);
}

}  // namespace
