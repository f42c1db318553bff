// The frame-interval report: statistics of the intervals between shown
// frames and the late ones.
#include <gtest/gtest.h>

#include <string>

#include "app/FrameIntervals.h"

namespace {

// The target is 1000/60 = 16.67 ms, and a frame counts as late above one and a half targets, here
// 25 ms. The first shown frame has nothing before it to measure from, so 13 calls give 12
// intervals.
TEST(FrameIntervals, IntervalsBetweenShownFramesAndTheLateOnes) {
  FrameIntervals f(1000.0 / 60);
  EXPECT_EQ(f.Report(), "Frame intervals: none (fewer than two frames shown)");
  // Ten frames 16 ms apart, one 30 ms (late: over 25 ms), one 25 ms (not).
  double t = 100;
  f.Shown(t, 5);
  for (int i = 0; i < 10; ++i) f.Shown(t += 16, 5);
  f.Shown(t += 30, 12);
  f.Shown(t += 25, 6);
  EXPECT_EQ(f.Count(), 12);
  EXPECT_DOUBLE_EQ(f.MeanMs(), (160.0 + 30 + 25) / 12);
  EXPECT_DOUBLE_EQ(f.PercentileMs(0.5), 16);
  EXPECT_DOUBLE_EQ(f.PercentileMs(0.99), 30);
  EXPECT_DOUBLE_EQ(f.PercentileMs(1.0), 30);
  EXPECT_DOUBLE_EQ(f.PercentileMs(0.0), 16);
  EXPECT_EQ(f.Late(), 1);
  // Steady means within 2 ms of the target: the ten 16 ms intervals are 0.67 ms off and count, the
  // 25 and 30 ms ones do not.
  EXPECT_EQ(f.Steady(), 10);
  EXPECT_DOUBLE_EQ(f.MostWorkMs(), 12);
  const std::string report = f.Report();
  // The mean is 215 / 12 = 17.92 ms, and 1000 / 17.92 gives the 55.8 frames per second.
  EXPECT_EQ(report.rfind("Frame intervals: 12, mean 17.92 ms (55.8 frames per second)", 0), 0u)
      << report;
  EXPECT_NE(report.find("slowest 30.00 ms"), std::string::npos) << report;
  EXPECT_NE(report.find("10 within 2 ms of the target, 1 late (over 25.0 ms"), std::string::npos)
      << report;
}

TEST(FrameIntervals, SteadyFramesHaveNoSpread) {
  FrameIntervals f(20);
  for (int i = 0; i < 50; ++i) f.Shown(i * 20.0, 3);
  EXPECT_DOUBLE_EQ(f.MeanMs(), 20);
  EXPECT_NEAR(f.DeviationMs(), 0, 1e-9);
  EXPECT_EQ(f.Late(), 0);
  EXPECT_DOUBLE_EQ(f.MeanWorkMs(), 3);
}

}  // namespace
