/*
 * Checks the runtime generator with its seed, the scaling of a draw into a range, and two helpers
 * that pick from a range. For RandomIntOrLow, a small engine is put in g_Engine that notes each
 * range asked for and answers with its upper end.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/RandomHelpers.h"

namespace {

// Records the range the engine generator was asked for.
class RecordingEngine : public Engine_Impl {
 public:
  int Random_IntInRange(int min, int max) override {
    calls.emplace_back(min, max);
    // The upper end differs from the low value the helper falls back on, so the result shows who
    // answered.
    return max;
  }
  std::vector<std::pair<int, int>> calls;
};

}  // namespace

TEST(RandomHelpers, RuntimeGeneratorHasA15BitRangeAndRepeatsFromASeed) {
  SeedRuntimeRandom(1234);
  std::vector<int> first;
  std::set<int> distinct;
  int highest = 0;
  for (int i = 0; i < 20000; ++i) {
    const int r = RuntimeRandom();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, RUNTIME_RANDOM_MAX);
    if (i < 10) first.push_back(r);
    distinct.insert(r);
    highest = std::max(highest, r);
  }
  // An even spread of 20000 draws over 32768 values gives about 15000 distinct ones, which leaves
  // this bound ample room.
  EXPECT_GT(distinct.size(), 10000u);
  EXPECT_GT(highest, 32000);
  SeedRuntimeRandom(1234);
  for (int expected : first) EXPECT_EQ(RuntimeRandom(), expected);
}

TEST(RandomHelpers, ScaleOfADrawTable) {
  struct Case {
    int r, low, high, expected;
  };
  // The step from 0 to 1 lies between 17245 and 17246, not halfway at 16384, so plain rounding
  // would not pass. A reversed range gives its low value. In the last row high - low does not fit
  // in an int.
  const std::vector<Case> cases = {
      {0, 0, 1, 0},      {17245, 0, 1, 0},
      {17246, 0, 1, 1},  {32767, 0, 1, 1},
      {0, 10, 20, 10},   {32767, 10, 20, 20},
      {16383, -5, 5, 0}, {5, 5, 5, 5},
      {100, 7, 3, 7},    {32767, -2147483647 - 1, 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleRuntimeDraw(c.r, c.low, c.high), c.expected)
        << c.r << " in " << c.low << ".." << c.high;
  }
}

TEST(RandomHelpers, RandomInRangeStaysInRangeAndReachesBothEnds) {
  EXPECT_EQ(RandomInRange(5, 5, false), 5);
  EXPECT_EQ(RandomInRange(7, 3, true), 7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = RandomInRange(-2, 2, i == 0);
    ASSERT_GE(value, -2);
    ASSERT_LE(value, 2);
    seen.insert(value);
  }
  // With five values and 2000 draws, missing one by chance is practically impossible.
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomHelpers, RandomIntOrLowAsksTheEngineOnlyForARealRange) {
  RecordingEngine engine;
  Engine_Impl* previous = std::exchange(g_Engine, &engine);
  EXPECT_EQ(RandomIntOrLow(4, 4), 4);
  EXPECT_EQ(RandomIntOrLow(9, 2), 9);
  // Equal and reversed bounds are answered with the low value, without a draw from the engine.
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_EQ(RandomIntOrLow(2, 9), 9);
  EXPECT_EQ(engine.calls, (std::vector<std::pair<int, int>>{{2, 9}}));
  // The engine is a local object, so the pointer must be put back before it goes. The checks above
  // are non-fatal, so this line is reached even when one fails.
  g_Engine = previous;
}
