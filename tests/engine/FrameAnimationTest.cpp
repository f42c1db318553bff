#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/FrameAnimation.h"
#include "engine/RecordingEngine.h"

namespace {

class FrameAnimationTest : public RecordingEngineTest {
 protected:
  // A 256 x 128 texture whose image fills it.
  engTextureHandle Strip() { return engine->AddTexture(0, {256, 128, 256, 128}); }

  // Texel corner 0 and the texel size of the shown rectangle.
  static void ExpectFrameAt(const engFrameAnimation& a, float s, float t, float w, float h) {
    EXPECT_FLOAT_EQ(a.quad.v[0].tx * 256, s);
    EXPECT_FLOAT_EQ(a.quad.v[0].ty * 128, t);
    EXPECT_FLOAT_EQ((a.quad.v[2].tx - a.quad.v[0].tx) * 256, w);
    EXPECT_FLOAT_EQ((a.quad.v[2].ty - a.quad.v[0].ty) * 128, h);
  }
};

}  // namespace

TEST_F(FrameAnimationTest, StartsIdleOnFrameZero) {
  engFrameAnimation a(Strip(), 8, 4.0f, 128, 16, 64, 32);
  EXPECT_FALSE(a.playing);
  EXPECT_EQ(a.currentFrame, 0);
  EXPECT_EQ(a.mode, ANIM_LOOP);
  EXPECT_EQ(a.step, 1);
  EXPECT_EQ(a.frameTime, 0.25f);
  EXPECT_EQ(a.sinceLastFrame, -1.0f);
  EXPECT_EQ(a.imageWidth, 256);
  ExpectFrameAt(a, 128, 16, 64, 32);
  a.Update(10.0f);
  EXPECT_EQ(a.currentFrame, 0);
}

TEST_F(FrameAnimationTest, FramesFillTheRowThenWrapOntoFollowingRows) {
  struct Case {
    int frame, shown;
    float s, t;
  };
  // Rectangle at x 128 on a 256-texel image: two frames fit the first row,
  // the next rows hold four from the left edge.
  const Case cases[] = {{0, 0, 128, 16}, {1, 1, 192, 16}, {2, 2, 0, 48},
                        {3, 3, 64, 48},  {5, 5, 192, 48}, {6, 6, 0, 80},
                        {-1, 7, 64, 80}, {9, 1, 192, 16}, {-9, 7, 64, 80}};
  engFrameAnimation a(Strip(), 8, 4.0f, 128, 16, 64, 32);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    a.SetFrame(c.frame);
    EXPECT_EQ(a.currentFrame, c.shown);
    ExpectFrameAt(a, c.s, c.t, 64, 32);
  }
}

TEST_F(FrameAnimationTest, FramePartCutsTheCurrentFrame) {
  engFrameAnimation a(Strip(), 8, 4.0f, 128, 16, 64, 32);
  a.SetFrame(2);
  a.SetFramePart(16, 8);
  ExpectFrameAt(a, 0, 48, 16, 8);
  EXPECT_EQ(a.width, 64.0f);  // drawn at the full size
  a.Render(0, 0);
  EXPECT_EQ(engine->quads.back().v[2].x, 64.0f);
}

TEST_F(FrameAnimationTest, FrameSelectionKeepsTheFlips) {
  engFrameAnimation a(Strip(), 8, 4.0f, 0, 0, 64, 32);
  a.SetFlip(true, true);
  a.SetFrame(1);
  EXPECT_FLOAT_EQ(a.quad.v[0].tx * 256, 128);  // left edge shows the right side
  EXPECT_FLOAT_EQ(a.quad.v[1].tx * 256, 64);
  EXPECT_FLOAT_EQ(a.quad.v[0].ty * 128, 32);
  EXPECT_FLOAT_EQ(a.quad.v[3].ty * 128, 0);
}

TEST_F(FrameAnimationTest, ImageNarrowerThanAFrame) {
  // A 64-texel texture holding a 50-texel image: the frame shrinks to the
  // image, and frames past the first keep the first frame's coordinates.
  engFrameAnimation a(engine->AddTexture(0, {64, 64, 50, 64}), 4, 4.0f, 0, 0, 64, 32);
  EXPECT_EQ(a.width, 50.0f);
  EXPECT_FLOAT_EQ(a.quad.v[2].tx * 64, 50);
  a.SetFrame(2);
  EXPECT_EQ(a.currentFrame, 2);
  EXPECT_FLOAT_EQ(a.quad.v[0].tx, 0);
  EXPECT_FLOAT_EQ(a.quad.v[2].tx * 64, 50);
}

TEST_F(FrameAnimationTest, DegenerateSizesChangeNothing) {
  // A texture whose image size is unknown (0) with a rectangle off the left
  // edge, a zero-width frame and a zero frame count.
  engFrameAnimation unknown(engine->AddTexture(0, {256, 128, 0, 0}), 4, 4.0f, 64, 0, 64, 32);
  EXPECT_FLOAT_EQ(unknown.quad.v[0].tx * 256, 64);
  unknown.SetFrame(3);
  EXPECT_FLOAT_EQ(unknown.quad.v[0].tx * 256, 64);

  engFrameAnimation empty(Strip(), 4, 4.0f, 0, 0, 0, 32);
  empty.SetFrame(2);
  EXPECT_EQ(empty.currentFrame, 0);

  engFrameAnimation none(Strip(), 0, 4.0f, 0, 0, 64, 32);
  none.Play();
  none.Update(0.0f);
  none.Update(1.0f);
  none.SetFrame(-3);
  EXPECT_EQ(none.currentFrame, 0);
}

TEST_F(FrameAnimationTest, PlayModesStepThroughFrames) {
  struct Case {
    int mode;
    std::vector<int> frames;  // after Play, then after each frame-time update
    int stopsAfter;           // updates after which it no longer plays, -1 never
  };
  // Three frames each.
  const Case cases[] = {
      {0, {0, 1, 2, 2, 2}, 3},
      {1, {2, 1, 0, 0, 0}, 3},
      {2, {0, 1, 2, 1, 0, 0, 0}, 5},
      {3, {2, 1, 0, 1, 2, 2}, 5},
      {4, {0, 1, 2, 0, 1, 2, 0}, -1},
      {5, {2, 1, 0, 2, 1, 0, 2}, -1},
      {6, {0, 1, 2, 1, 0, 1, 2, 1, 0}, -1},
      {7, {2, 1, 0, 1, 2, 1, 0, 1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    engFrameAnimation a(Strip(), 3, 4.0f, 0, 0, 64, 32);
    a.SetMode(c.mode, false);
    a.Play();
    EXPECT_EQ(a.currentFrame, c.frames[0]);
    a.Update(0.125f);  // the first update only starts the clock
    EXPECT_EQ(a.currentFrame, c.frames[0]);
    for (size_t i = 1; i < c.frames.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "update " << i);
      a.Update(0.25f);
      const bool playing = c.stopsAfter < 0 || static_cast<int>(i) < c.stopsAfter;
      EXPECT_EQ(a.currentFrame, c.frames[i]);
      EXPECT_EQ(a.playing, playing);
      EXPECT_EQ(a.loopCompleted, playing && c.frames[i] == 0);
    }
  }
}

TEST_F(FrameAnimationTest, FirstUpdateStartsTheClockThenTimeCarriesOver) {
  engFrameAnimation a(Strip(), 8, 10.0f, 0, 0, 64, 32);
  a.Play();
  a.Update(5.0f);
  EXPECT_EQ(a.currentFrame, 0);
  EXPECT_EQ(a.sinceLastFrame, 0.0f);
  EXPECT_EQ(engine->randomCalls.size(), 1u);  // the pause drawn by the first update
  a.Update(0.25f);
  EXPECT_EQ(a.currentFrame, 2);
  EXPECT_NEAR(a.sinceLastFrame, 0.05f, 1e-6f);
}

TEST_F(FrameAnimationTest, StoppingDrawsAPauseThatGatesTheNextRun) {
  engFrameAnimation a(Strip(), 4, 4.0f, 0, 0, 64, 32);
  a.SetMode(0, true);
  a.Play();
  a.Update(0.25f);
  a.Update(0.75f);
  EXPECT_EQ(a.currentFrame, 3);
  a.SetPauseRange(0.5f, 0.5f);  // for the next draw; waits out 0.5 first
  a.Update(0.5f);
  a.Update(0.25f);
  EXPECT_FALSE(a.playing);
  EXPECT_EQ(a.currentFrame, 3);
  EXPECT_EQ(a.remainingPause, 0.5f);
  EXPECT_EQ(engine->randomCalls.back(), (std::pair{0.5f, 0.5f}));

  a.Play();
  EXPECT_EQ(a.currentFrame, 0);
  // Half a second: the stop's pause; one more: the first update's; then steps.
  const int expected[] = {0, 1, 3};
  for (int frame : expected) {
    a.Update(0.25f);
    a.Update(0.25f);
    EXPECT_EQ(a.currentFrame, frame);
  }
}

TEST_F(FrameAnimationTest, PauseRangeSetBeforePlayWaitsTwice) {
  engFrameAnimation a(Strip(), 4, 4.0f, 0, 0, 64, 32);
  a.SetPauseRange(1.0f, 1.0f);
  EXPECT_EQ(a.remainingPause, 1.0f);
  a.Play();
  for (int i = 0; i < 7; ++i) a.Update(0.25f);
  EXPECT_EQ(a.currentFrame, 0);
  a.Update(0.25f);  // two seconds in
  EXPECT_EQ(a.currentFrame, 1);
}

TEST_F(FrameAnimationTest, ModeAndSpeedChanges) {
  engFrameAnimation a(Strip(), 4, 4.0f, 0, 0, 64, 32);
  a.SetFrame(1);
  a.SetMode(ANIM_REVERSE | ANIM_LOOP, false);
  EXPECT_EQ(a.step, -1);
  EXPECT_EQ(a.currentFrame, 1);
  a.SetMode(ANIM_REVERSE, true);
  EXPECT_EQ(a.currentFrame, 3);
  a.SetMode(ANIM_LOOP, true);
  EXPECT_EQ(a.step, 1);
  EXPECT_EQ(a.currentFrame, 0);

  a.Play();
  a.Update(0.0f);
  a.frameTime = 0.5f;  // half the speed
  a.Update(0.25f);
  EXPECT_EQ(a.currentFrame, 0);
  a.Update(0.25f);
  EXPECT_EQ(a.currentFrame, 1);
  a.frameTime = 0.125f;
  a.Update(0.5f);
  EXPECT_EQ(a.currentFrame, 1);  // four steps around four frames, past frame 0
  EXPECT_TRUE(a.loopCompleted);
  a.Update(0.125f);
  EXPECT_EQ(a.currentFrame, 2);
  EXPECT_FALSE(a.loopCompleted);
}

TEST_F(FrameAnimationTest, NonPositiveFrameTimeNeverSteps) {
  engFrameAnimation a(Strip(), 4, -4.0f, 0, 0, 64, 32);
  a.Play();
  a.Update(0.0f);
  a.Update(1.0f);
  EXPECT_EQ(a.currentFrame, 0);
  a.frameTime = 0.0f;
  a.Update(1.0f);
  EXPECT_EQ(a.currentFrame, 0);
}

TEST_F(FrameAnimationTest, ManyFramesPassedInOneUpdateStepLikeOneAtATime) {
  // 1027 frames of 1/1024 s pass in one update; a rate of 1e30 frames per
  // second in one second must end just as quickly.
  for (int mode = 0; mode < 8; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    engFrameAnimation once(Strip(), 8, 1024.0f, 0, 0, 32, 32);
    engFrameAnimation steps(Strip(), 8, 1024.0f, 0, 0, 32, 32);
    for (engFrameAnimation* a : {&once, &steps}) {
      a->SetMode(mode, false);
      a->Play();
      a->Update(0.0f);  // starts the clock
    }
    once.Update(1027.0f / 1024.0f);
    for (int i = 0; i < 1027; ++i) steps.Update(1.0f / 1024.0f);
    EXPECT_EQ(once.currentFrame, steps.currentFrame);
    EXPECT_EQ(once.step, steps.step);
    EXPECT_EQ(once.playing, steps.playing);
    EXPECT_EQ(once.sinceLastFrame, 0.0f);
  }
  engFrameAnimation fast(Strip(), 8, 1e30f, 0, 0, 32, 32);
  fast.Play();
  fast.Update(0.0f);
  fast.Update(1.0f);
  fast.Update(std::numeric_limits<float>::infinity());
  EXPECT_GE(fast.currentFrame, 0);
  EXPECT_LT(fast.currentFrame, 8);
}
