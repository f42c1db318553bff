// The project's own run limits for headless and Xvfb checks: "--frames N"
// ends the run after N shown frames through the quit request (a full
// shutdown), "--screenshot NAME" saves the last of them and
// "--frame-report" measures the intervals between the frames shown.
#pragma once

#include <functional>
#include <string>

// frames 0: no limit. frameReport: the intervals between the frames shown
// are kept for FrameReport ("--frame-report"). Counting starts again.
void SetRunLimits(int frames, std::string screenshot, bool frameReport = false);
// The render callback began a frame.
void NoteFrameStarted();
// A frame was drawn; at the limit the shot is saved and the quit requested.
void NoteFrameShown();
// The frame-interval line, empty unless asked for.
std::string FrameReport();
int FramesShown();
// Told the number of frames shown after each frame is drawn (tests drive
// their scripted input from it); empty: nothing is told. Not told while a
// scene loads, when its loader thread owns the game and the interface,
// unless whileLoading (it then looks only at what the load shares). Counting
// resets with SetRunLimits, the observer stays.
void SetFrameObserver(std::function<void(int shown)> observer, bool whileLoading = false);
// The shot was asked for and not written (the engine told why), or the run
// ended before the limit.
bool ScreenshotMissing();
