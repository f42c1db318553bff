// The frame pacer on given times: a fixed rate's cadence, the display's
// refresh that the present waits for, and the fallback cadence where it does
// not wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/FramePacer.h"

namespace {

// Runs frames that each take workUs after they start, waiting whenever the
// pacer says so; the start times of the frames.
std::vector<uint64_t> PaceFrames(engFramePacer& pacer, int frames, uint64_t workUs,
                                 uint64_t startUs = 1000000) {
  std::vector<uint64_t> starts;
  uint64_t now = startUs;
  while (int(starts.size()) < frames) {
    now += pacer.Wait(now);
    pacer.Started(now);
    starts.push_back(now);
    now += workUs;
  }
  return starts;
}

TEST(FramePacer, FixedRateKeepsItsCadenceWithoutDrift) {
  engFramePacer pacer;
  pacer.SetRate(60);
  const std::vector<uint64_t> starts = PaceFrames(pacer, 601, 3000);
  // Each frame at start + k / 60 s: 16666 or 16667 µs apart, 10 s after 600.
  for (size_t i = 1; i < starts.size(); ++i) {
    const uint64_t gap = starts[i] - starts[i - 1];
    EXPECT_TRUE(gap == 16666 || gap == 16667) << i << ": " << gap;
  }
  EXPECT_EQ(starts.back() - starts.front(), 10000000u);
}

TEST(FramePacer, ALateFrameStartsTheCadenceAgainInsteadOfHurrying) {
  struct Case {
    uint64_t lateUs;  // how much longer frame 3's work takes than the period
    uint64_t nextGap;  // from frame 4 to frame 5
  };
  // 20 ms a frame at 50 Hz. Late by less than a period, the cadence holds
  // (the next frame comes sooner); by more, it starts again at the late frame.
  for (const Case c : {Case{5000, 15000}, Case{25000, 20000}}) {
    SCOPED_TRACE(c.lateUs);
    engFramePacer pacer;
    pacer.SetRate(50);
    uint64_t now = 0;
    std::vector<uint64_t> starts;
    for (int i = 0; i < 6; ++i) {
      now += pacer.Wait(now);
      pacer.Started(now);
      starts.push_back(now);
      now += i == 3 ? 20000 + c.lateUs : 1000;
    }
    EXPECT_EQ(starts[4] - starts[3], 20000 + c.lateUs);
    EXPECT_EQ(starts[5] - starts[4], c.nextGap);
  }
}

TEST(FramePacer, WithoutARateFramesStartAtOnce) {
  engFramePacer pacer;
  pacer.SetRate(0);
  const std::vector<uint64_t> starts = PaceFrames(pacer, 50, 500);
  EXPECT_EQ(starts.back() - starts.front(), 49u * 500u);
  EXPECT_EQ(pacer.CadenceRate(), 0);
}

TEST(FramePacer, APresentThatWaitsForTheDisplayIsLeftToPaceTheFrames) {
  struct Case {
    int refresh;           // the display's, 0 unknown
    uint64_t workUs;       // the frame and its waiting present
  };
  for (const Case c : {Case{60, 16667}, Case{0, 16667}, Case{144, 6944}, Case{60, 40000}}) {
    SCOPED_TRACE(c.refresh);
    engFramePacer pacer;
    pacer.SetRate(-1);
    pacer.SetRefreshRate(c.refresh);
    for (uint64_t now = 0, i = 0; i < 300; ++i, now += c.workUs) {
      EXPECT_EQ(pacer.Wait(now), 0u);
      EXPECT_FALSE(pacer.Started(now));
    }
    EXPECT_FALSE(pacer.FellBack());
  }
}

TEST(FramePacer, AQueueOfPresentsOrALateFrameIsNoProofThatTheyDoNotWait) {
  engFramePacer pacer;
  pacer.SetRate(-1);
  pacer.SetRefreshRate(60);
  // A driver takes three frames at once before it waits; later a frame late
  // by half a refresh is followed by one that catches up.
  std::vector<uint64_t> gaps = {100, 100, 100};
  for (int round = 0; round < 20; ++round) {
    gaps.insert(gaps.end(), {16667, 16667, 16667});
    gaps.insert(gaps.end(), {25000, 8333});
  }
  uint64_t now = 0;
  for (uint64_t gap : gaps) {
    now += gap;
    EXPECT_FALSE(pacer.Started(now));
  }
  EXPECT_FALSE(pacer.FellBack());
  EXPECT_EQ(pacer.CadenceRate(), 0);
}

TEST(FramePacer, APresentThatDoesNotWaitFallsBackToSixtyFramesASecond) {
  engFramePacer pacer;
  pacer.SetRate(-1);
  pacer.SetRefreshRate(0);
  uint64_t now = 0;
  int told = 0, toldAt = -1;
  for (int i = 0; i < engFramePacer::kFastRun + 1; ++i, now += 2000) {
    EXPECT_EQ(pacer.Wait(now), 0u) << i;
    if (pacer.Started(now)) {
      ++told;
      toldAt = i;
    }
  }
  // The run of fast frames is counted from the second frame's interval on.
  EXPECT_EQ(told, 1);
  EXPECT_EQ(toldAt, engFramePacer::kFastRun);
  EXPECT_TRUE(pacer.FellBack());
  EXPECT_EQ(pacer.CadenceRate(), 60);
  // From then on the frames keep the 60 Hz cadence.
  const std::vector<uint64_t> starts = PaceFrames(pacer, 61, 2000, now);
  EXPECT_EQ(starts.back() - starts.front(), 1000000u);
  for (size_t i = 2; i < starts.size(); ++i)
    EXPECT_NEAR(double(starts[i] - starts[i - 1]), 16667.0, 1.0) << i;

  // A new rate asks the display again.
  pacer.SetRate(-1);
  EXPECT_FALSE(pacer.FellBack());
  EXPECT_EQ(pacer.CadenceRate(), 0);
  EXPECT_EQ(pacer.Wait(now), 0u);
}

}  // namespace
