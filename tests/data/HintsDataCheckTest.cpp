// The hint's data checks on a broken copy of the bundled data: a background
// sound of the workshop that is not in the sound list, and the garden door's
// arrow point moved off the workshop's background.
#include <gtest/gtest.h>

#include <vector>

#include "DataCheck.h"
#include "DataCopy.h"
#include "ToldProblems.h"

namespace {

TEST(HintsDataCheck, UnknownBackgroundSoundAndArrowOffTheBackgroundAreNamed) {
  const std::vector<TDataProblem> problems = CheckBrokenCopy({
      {"Data/Maps/village/main.xml", "<name>clock_tick<", "<name>clock_tik<"},
      {"Data/Maps/village/Objects/garden_door.xml", "<x>130</x>", "<x>1130</x>"},
  });
  ExpectToldExactly(problems, {
                                  {"data/Maps/village/main.xml", "sub 0 game 0 <SoundsBack>",
                                   "sound \"clock_tik\" is not in the sound list"},
                                  {"data/Maps/village/Subs/sub0/game0.xml",
                                   "object \"garden_door\" state 0 <arrow_hint_pos>",
                                   "(1130, 332) lies off the background of 1024 by 768"},
                              });
}

}  // namespace
