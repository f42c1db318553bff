/*
 * Checks a box that grows point by point and the rule that its right and bottom edges lie outside.
 * A new or cleared box is clean, so the next point sets both corners instead of widening old ones.
 */
#include <gtest/gtest.h>

#include "engine/BoundsRect.h"

TEST(EngBoundsRect, FirstPointSetsBothCornersThenPointsWiden) {
  engBoundsRect r;
  r.AddPoint(5.0f, 6.0f);
  EXPECT_FALSE(r.clean);
  EXPECT_EQ(r.x1, 5.0f);
  EXPECT_EQ(r.y1, 6.0f);
  EXPECT_EQ(r.x2, 5.0f);
  EXPECT_EQ(r.y2, 6.0f);

  r.AddPoint(2.0f, 8.0f);
  r.AddPoint(3.0f, 7.0f);
  EXPECT_EQ(r.x1, 2.0f);
  EXPECT_EQ(r.y1, 6.0f);
  EXPECT_EQ(r.x2, 5.0f);
  EXPECT_EQ(r.y2, 8.0f);
}

TEST(EngBoundsRect, ClearForgetsTheOldBox) {
  engBoundsRect r;
  r.AddPoint(-10.0f, -10.0f);
  r.AddPoint(10.0f, 10.0f);
  r.Clear();
  EXPECT_TRUE(r.clean);
  r.AddPoint(1.0f, 2.0f);
  EXPECT_EQ(r.x1, 1.0f);
  EXPECT_EQ(r.y1, 2.0f);
  EXPECT_EQ(r.x2, 1.0f);
  EXPECT_EQ(r.y2, 2.0f);
}

TEST(EngBoundsRect, RightAndBottomEdgesAreOutside) {
  const engBoundsRect r(10.0f, 20.0f, 30.0f, 40.0f);
  struct Case {
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {10.0f, 20.0f, true},  {29.99f, 39.99f, true}, {20.0f, 30.0f, true},  {30.0f, 40.0f, false},
      {30.0f, 20.0f, false}, {10.0f, 40.0f, false},  {9.99f, 30.0f, false}, {20.0f, 19.99f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

// After one point x1 equals x2, and no x is both at least 3 and below 3. A box without points must
// answer false too.
TEST(EngBoundsRect, ASinglePointContainsNothing) {
  engBoundsRect r;
  EXPECT_FALSE(r.Contains(0.0f, 0.0f));
  r.AddPoint(3.0f, 3.0f);
  EXPECT_FALSE(r.Contains(3.0f, 3.0f));
}
