// The program's run: the engine in a 1024x768 window titled "Adventure",
// the start-up splash, then a small animated scene of engine primitives
// until the window closes or Escape.
#pragma once

#include <string>

struct DemoProgramOptions {
  int frameLimit = 0;  // frames after the splash; 0 runs until closed
  int framesPerSecond = 60;
  bool showSplash = true;
  std::string screenshot;  // saved after the last frame when not empty
  std::string dataRoot;    // folder the data names resolve in; empty: the working folder
  bool frameReport = false;  // the intervals between shown frames printed on stdout at the end
};

// Starts the engine into g_Engine, runs the loop and finishes; 0 on success.
// 1, with the reason on stderr, when the engine cannot start, or a screenshot
// was asked for and could not be written or the run ended before it.
[[nodiscard]] int RunDemoProgram(const DemoProgramOptions& options);
