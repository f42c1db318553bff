// The program's run: start-up in its fixed order, the engine's frame loop
// with the program's callbacks, and shutdown in its fixed order with the
// exit-time actions.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct RunGameOptions {
  // The switch words' arguments joined with blanks; each word counts where
  // it occurs as a case-sensitive part of it.
  std::string switches;
  int frameLimit = 0;        // frames to run; 0 runs until the window closes
  std::string screenshot;    // saved after the last frame when not empty
  bool frameReport = false;  // the intervals between frames printed at the end
  // Frames as fast as they come, without the display's pace (tests); the
  // switch word "unpaced" does the same.
  bool unpaced = false;
  std::string dataRoot;  // empty: the working folder
  // The file system module; empty: "modules/libvfs.so" beside the program.
  std::string modulePath;
  // Told the name of each step as it begins (tests). For the steps that can
  // stop start-up ("cursor set", "splash scene") false makes the step fail.
  std::function<bool(std::string_view step)> observer;
  // Told the number of frames shown after each frame (tests script their
  // input from it); not while a scene loads, unless observeLoading (a test of
  // the load itself, which then looks only at what the load shares).
  std::function<void(int shown)> frameObserver;
  bool observeLoading = false;
};

// The program's exit codes, the same as in README.md ("Run the program").
enum EExitCode : int {
  kExitRun = 0,             // a run ended, or start-up stopped (the step is logged)
  kExitNoData = 1,          // the data folder is missing or holds no game data, or a
                            // screenshot asked for was not written
  kExitCommandLine = 2,     // the command line was refused (app/main.cpp)
  kExitAlreadyRunning = 3,  // another copy runs; it was asked to come to the front
};

// Runs the game; one of the exit codes above (the reason is printed for
// every one but kExitRun).
[[nodiscard]] int RunGame(const RunGameOptions& options);
