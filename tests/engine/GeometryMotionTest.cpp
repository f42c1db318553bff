/*
 * Checks the functions that move a number or a point towards a target by speed and frame delta.
 * They take the delta from the engine behind g_Engine, so the fixture puts its own engine there
 * and each test sets that engine's delta before it calls them. The return value tells whether the
 * motion goes on: false comes with the value set exactly on the target.
 */
#include <gtest/gtest.h>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"

namespace {

// An engine whose frame delta the test chooses.
class FrameDeltaEngine : public Engine_Impl {
 public:
  float delta = 0.0f;
  float Timer_GetFrameDelta() override { return delta; }
};

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old pointer is kept and put back in TearDown, because engine_ dies with the fixture and
    // g_Engine would otherwise point at a dead object.
    saved_ = g_Engine;
    g_Engine = &engine_;
  }
  void TearDown() override { g_Engine = saved_; }

  FrameDeltaEngine engine_;
  Engine_Impl* saved_ = nullptr;
};

}  // namespace

TEST_F(MotionTest, MoveTowardsSteps) {
  struct Case {
    float value, target, speed, delta;
    float after;
    bool moving;
  };
  // Speed 50 at a delta of 0.02 is a step of 1, speed 500 a step of 10. From 0 to 5 the step of 10
  // goes past the target, so the value ends on 5.
  const Case cases[] = {
      {10.0f, 10.005f, 50.0f, 0.02f, 10.005f, false},  // closer than 0.01
      {0.0f, 100.0f, 50.0f, 0.02f, 1.0f, true},       {100.0f, 0.0f, 50.0f, 0.02f, 99.0f, true},
      {99.5f, 100.0f, 50.0f, 0.02f, 100.0f, false},  // below 1.0 after the step
      {0.0f, 5.0f, 500.0f, 0.02f, 5.0f, false},      // overshoot
      {5.0f, 0.0f, 500.0f, 0.02f, 0.0f, false},      // overshoot downwards
      {0.0f, 100.0f, 50.0f, 0.0f, 0.0f, true},       // no time passed
  };
  for (const Case& c : cases) {
    engine_.delta = c.delta;
    float value = c.value;
    float target = c.target;
    EXPECT_EQ(MoveTowards(&value, &target, c.speed), c.moving) << c.value << "->" << c.target;
    EXPECT_FLOAT_EQ(value, c.after) << c.value << "->" << c.target;
    EXPECT_EQ(target, c.target);
  }
}

TEST_F(MotionTest, MoveTowardsValueSteps) {
  struct Case {
    float value, target, speed, delta;
    float after;
    bool moving;
  };
  // In the last row the step is 8 * 0.25 = 2, exactly the distance, and the answer is still true.
  const Case cases[] = {
      {0.5f, 1.0f, 50.0f, 0.02f, 1.0f, false},  // closer than 1.0
      {0.0f, 100.0f, 50.0f, 0.02f, 1.0f, true}, {100.0f, 0.0f, 50.0f, 0.02f, 99.0f, true},
      {0.0f, 5.0f, 500.0f, 0.02f, 5.0f, false},  // overshoot
      {0.0f, 2.0f, 8.0f, 0.25f, 2.0f, true},     // landing exactly still reports moving
  };
  for (const Case& c : cases) {
    engine_.delta = c.delta;
    float value = c.value;
    EXPECT_EQ(MoveTowardsValue(&value, c.target, c.speed), c.moving) << c.value << "->" << c.target;
    EXPECT_FLOAT_EQ(value, c.after) << c.value << "->" << c.target;
  }
}

TEST_F(MotionTest, MoveTowardsValueArrivesOnTheFollowingCall) {
  engine_.delta = 0.25f;
  float value = 0.0f;
  EXPECT_TRUE(MoveTowardsValue(&value, 2.0f, 8.0f));
  // The first call already put the value on 2; this one finds no distance left and reports the
  // end.
  EXPECT_FALSE(MoveTowardsValue(&value, 2.0f, 8.0f));
  EXPECT_EQ(value, 2.0f);
}

TEST_F(MotionTest, MovePointTowardsUsesTheFixedSpeedFactor) {
  engine_.delta = 0.01f;
  engVector point(0.0f, 0.0f);
  engVector target(30.0f, 40.0f);
  EXPECT_TRUE(MovePointTowards(&point, &target, 1.0f));
  // The target is 50 away in direction (0.6, 0.8). The step is 333 * speed 1 * delta 0.01 = 3.33,
  // shared between the axes by that direction.
  EXPECT_NEAR(point.x, 3.33f * 0.6f, 1e-4f);
  EXPECT_NEAR(point.y, 3.33f * 0.8f, 1e-4f);
  EXPECT_EQ(target, engVector(30.0f, 40.0f));
}

TEST_F(MotionTest, MovePointTowardsSnaps) {
  engine_.delta = 0.01f;
  struct Case {
    engVector point, target;
  };
  const Case cases[] = {
      {{0.0f, 0.0f}, {0.5f, 0.5f}},  // closer than 1.0
      {{0.0f, 0.0f}, {2.0f, 0.0f}},  // a 3.33 step overshoots
      {{5.0f, 5.0f}, {5.0f, 5.0f}},  // already there
  };
  for (const Case& c : cases) {
    engVector point = c.point;
    engVector target = c.target;
    EXPECT_FALSE(MovePointTowards(&point, &target, 1.0f));
    EXPECT_EQ(point, c.target);
  }
}
