// datacheck on the workbench and the garden shop: a copy of the data with a
// fault in the laboratory file, an article or the garden is told, each by
// its file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

// Each path serves twice in the table: as the file an edit changes and as the file a problem is
// expected under. The two can differ: an edit to the spade or sunflower file may be told under its
// entry in the purchase list.
const char* const kLab = "Data/Scripts/Game/Laboratory/Laboratory.xml";
const char* const kList = "Data/Scripts/Shoping/Purchases.xml";
const char* const kSpade = "Data/Scripts/Shoping/Articles/spade.xml";
const char* const kSunflower = "Data/Scripts/Shoping/Articles/sunflower.xml";
const char* const kGarden = "Data/Scripts/Shoping/Garden.xml";

TEST(StoreDataCheck, BrokenOffersArticlesAndTheGardenAreTold) {
  struct Case {
    const char* what;
    // The text to replace is spelled as the data file has it, so a change to the bundled data
    // there needs the same change here.
    std::vector<TEdit> edits;
    // Follow-on problems must be listed too, since the comparison is exact.
    std::vector<TTold> told;
  };
  // In the first case two edits give three problems. The renamed part leaves the lantern depending
  // on an unknown "lense"; the frame now waits for the lantern, which itself needs the frame, so
  // both ends of that loop are told.
  const Case cases[] = {
      {"a part the file lacks, and a frame that waits for the lantern made of it",
       {{kLab, "<item>lens</item>", "<item>lense</item>"},
        {kLab, "<money>30</money></object>",
         "<money>30</money><dependes_objects><item>signal_lantern</item></dependes_objects>"
         "</object>"}},
       {{kLab, "object \"brass_frame\"", "depends on itself"},
        {kLab, "object \"signal_lantern\"", "depends on \"lense\""},
        {kLab, "object \"signal_lantern\"", "depends on itself"}}},
      {"a bench picture missing from the script and a glow not listed",
       {{kLab, "<element_spt>spt_lab_lens</element_spt>",
         "<element_spt>spt_lab_lenz</element_spt>"},
        {kLab, "<particle_constantly>lantern_glow", "<particle_constantly>lantern_gloom"}},
       {{kLab, "object \"lens\" <element_spt>", "no sprite \"spt_lab_lenz\""},
        {kLab, "object \"signal_lantern\" <particle_constantly>", "\"lantern_gloom\""}}},
      {"an article without its icon, a second marigold and a category without its element",
       {{kSpade, "<sprite_icon>spt_shop_spade_icon", "<sprite_icon>spt_shop_spade_ikon"},
        {kSpade, "<category>2</category>", "<category>3</category>"},
        {kSunflower, "<name>sunflower</name>", "<name>marigold</name>"}},
       {{kSpade, "sprite_icon", "no sprite \"spt_shop_spade_ikon\""},
        {kSpade, "category", "category 3"},
        {kList, "Object \"Data/Scripts/Shoping/Articles/sunflower.xml\"",
         "a second article named \"marigold\""}}},
      {"an article that does not read",
       {{kSpade, "<name>killer</name>", "<name></name>"}},
       {{kList, "Object \"Data/Scripts/Shoping/Articles/spade.xml\"", "does not read"}}},
      {"the bed reaching past the dialog",
       {{kGarden, "<right>600</right>", "<right>1100</right>"}},
       {{kGarden, "field 0", "does not lie inside"}}},
      {"no field 0", {{kGarden, "<n>0</n>", "<n>1</n>"}}, {{kGarden, "fields", "no field 0"}}},
  };
  for (const Case& c : cases) {
    // The cases share one check, so the trace is what names the failing case.
    SCOPED_TRACE(c.what);
    ExpectToldExactly(CheckBrokenCopy(c.edits), c.told);
  }
}

}  // namespace
