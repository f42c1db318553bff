/*
 * Counts the frames shown and, at the limit, saves the screenshot and requests the quit.
 * SetRunLimits starts a fresh count before the loop; then NoteFrameStarted and NoteFrameShown
 * bracket each frame and share s_Limits. The report and the missing-screenshot answer are read
 * from it after the loop.
 */
#include "app/RunLimits.h"

#include <chrono>
#include <optional>
#include <utility>

#include "app/FrameIntervals.h"
#include "app/QuitRequest.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/SceneState.h"

namespace {

struct TRunLimits {
  int frames = 0;
  std::string screenshot;
  int shown = 0;
  bool shotWritten = false;
  std::optional<FrameIntervals> intervals;
  double startedMs = 0.0;
};

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TRunLimits s_Limits;
std::function<void(int)> s_FrameObserver;
bool s_ObserveLoading = false;

}  // namespace

void SetRunLimits(int frames, std::string screenshot, bool frameReport) {
  s_Limits = TRunLimits{};
  s_Limits.frames = frames;
  s_Limits.screenshot = std::move(screenshot);
  if (frameReport) s_Limits.intervals.emplace(1000.0 / 60);
}

void NoteFrameStarted() { s_Limits.startedMs = NowMs(); }

void NoteFrameShown() {
  ++s_Limits.shown;
  if (s_Limits.intervals) {
    const double now = NowMs();
    // The second value is the time since the frame began: started at 100 ms and shown at 104 gives
    // 4.
    s_Limits.intervals->Shown(now, now - s_Limits.startedMs);
  }
  // Told before the limit is checked, so the observer also sees the last frame.
  if (s_FrameObserver && (g_SceneReady || s_ObserveLoading)) s_FrameObserver(s_Limits.shown);
  // Equality makes this happen once: with a limit of 3, a fourth frame neither saves nor requests
  // again.
  if (s_Limits.frames <= 0 || s_Limits.shown != s_Limits.frames) return;
  if (!s_Limits.screenshot.empty() && g_Engine)
    s_Limits.shotWritten = g_Engine->Screenshot_Write(s_Limits.screenshot.c_str());
  RequestQuit();
}

void SetFrameObserver(std::function<void(int)> observer, bool whileLoading) {
  s_FrameObserver = std::move(observer);
  s_ObserveLoading = whileLoading;
}

int FramesShown() { return s_Limits.shown; }

bool ScreenshotMissing() { return !s_Limits.screenshot.empty() && !s_Limits.shotWritten; }

std::string FrameReport() {
  return s_Limits.intervals ? s_Limits.intervals->Report() : std::string();
}
