// The level list's previous-name look-up.
#include <gtest/gtest.h>

#include "world/LevelList.h"

namespace {

TEST(LevelList, PreviousName) {
  CLevelList list;
  EXPECT_EQ(list.GetPreviousName("forest"), "");
  list.Assign({{"village", false}, {"forest", true}, {"castle", false}, {"forest", false}});
  const struct {
    const char* name;
    const char* previous;
  } cases[] = {
      {"village", ""},  // the first
      {"castle", "forest"},
      {"forest", "castle"},  // the last of two entries counts
      {"lake", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(list.GetPreviousName(c.name), c.previous) << c.name;
}

}  // namespace
