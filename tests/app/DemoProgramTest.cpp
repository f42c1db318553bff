// The program's run headless: splash, a few frames of the scene, a clean
// finish and a screenshot of the last frame. A fast clock drives the frame
// loop, so the splash's fade passes in a handful of frames and the scene's
// animation time is the same on every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/DemoProgram.h"
#include "engine/EngineGlobal.h"
#include "platform/image/Image.h"
#include "platform/modules/VfsModule.h"
#include "platform/window/PlatClock.h"
#include "support/TempDir.h"

namespace {

// Every reading of the clock moves it 100 ms on. The frame loop measures a
// frame from its last reading in the previous frame to its first in this
// one, so each frame lasts 0.1 s (below the loop's 0.2 s stall limit) and the
// 1.25 s splash passes in 13 frames. Sleeps pass no real time. Restores the
// real clock and sleep on exit.
class FastClock {
 public:
  FastClock() {
    platSetClockSource([this] { return now += 100; });
    platSetSleepSource([this](uint32_t ms) { now += ms; });
  }
  ~FastClock() {
    platSetClockSource({});
    platSetSleepSource({});
  }
  FastClock(const FastClock&) = delete;
  FastClock& operator=(const FastClock&) = delete;

 private:
  uint32_t now = 10000;
};

TEST(DemoProgram, RunsFramesHeadlessAndFinishesCleanly) {
  FastClock clock;
  TempDir dir;
  DemoProgramOptions options;
  // Frame 1 draws, frame 2 also plays the chime, then the frame limit ends
  // the loop and saves the back buffer.
  options.frameLimit = 2;
  options.framesPerSecond = 0;
  options.screenshot = (dir.Path() / "last.jpg").string();
  ASSERT_EQ(RunDemoProgram(options), 0);
  EXPECT_EQ(g_Engine, nullptr);
  EXPECT_EQ(g_VfsModule, nullptr);

  std::ifstream file(options.screenshot, std::ios::binary);
  ASSERT_TRUE(file) << "no screenshot";
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  imgImage image;
  ASSERT_TRUE(imgDecodeJpeg(bytes, image));
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.height, 768);
  // The frame is drawn: the sky shades from top to bottom, and the additive
  // squares in the centre brighten the sky at the side of the same row.
  auto at = [&](int x, int y) { return image.pixels[size_t(y) * size_t(image.width) + size_t(x)]; };
  auto red = [](uint32_t p) { return int((p >> 16) & 0xFF); };
  EXPECT_GT(red(at(10, 765)), red(at(10, 2)) + 40);
  EXPECT_GT(red(at(512, 384)), red(at(5, 384)) + 8);
}

// A shot that cannot be written fails the run before the window opens.
TEST(DemoProgram, UnwritableScreenshotFailsWithTheReason) {
  DemoProgramOptions options;
  options.frameLimit = 3;
  options.showSplash = false;
  options.screenshot = "/nonexistent/folder/x.jpg";
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunDemoProgram(options), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Can't write screenshot /nonexistent/folder/x.jpg: No such file or directory\n");
  EXPECT_EQ(g_Engine, nullptr);
}

// A second run in the same process starts a fresh engine; this one reports
// the intervals between its three frames.
TEST(DemoProgram, RunsAgainAfterFinishing) {
  FastClock clock;
  DemoProgramOptions options;
  options.frameLimit = 3;
  options.framesPerSecond = 0;
  options.showSplash = false;
  options.frameReport = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunDemoProgram(options), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Frame intervals: 2, mean ", 0), 0u) << out;
  EXPECT_EQ(g_Engine, nullptr);
}

}  // namespace
