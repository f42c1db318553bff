// The program's command line: the options "--frames N", "--screenshot
// NAME.jpg", "--data FOLDER" and "--frame-report", and the game's switch
// words, which are recognised anywhere in an argument. Anything else is
// refused.
#pragma once

#include <span>
#include <string>

struct CommandLineOptions {
  int frameLimit = 0;      // frames to run; 0 runs until the window closes
  std::string screenshot;  // JPEG file saved after the last frame, or empty
  std::string dataFolder;  // folder holding the game data, or empty
  bool frameReport = false;  // the intervals between frames printed at the end

  // The arguments holding switch words, joined with blanks: the game looks
  // for its words in this text.
  std::string switchText;
  // The game's switch words.
  bool force1280x800 = false;  // "1280800"
  bool debugLog = false;       // "log_adv"
  bool cheatsOn = false;       // "cheats_on"
  bool noVfs = false;          // "novfs"
  bool newProfile = false;     // "newprofile"
  bool nullDeltaX = false;     // "null_delta_x"
  bool noMouseSet = false;     // "no_mouse_set"
  bool fastHint = false;       // "fast_hint"
  bool fastAccept = false;     // "fast_accept"
  bool unpaced = false;        // "unpaced": frames as fast as they come

  bool operator==(const CommandLineOptions&) const = default;
};

enum class CommandLineAction { Run, ShowUsage, Refuse };

struct ParsedCommandLine {
  CommandLineAction action = CommandLineAction::Run;
  CommandLineOptions options;
  std::string error;  // why the line was refused
};

// Reads the arguments that follow the program's name.
[[nodiscard]] ParsedCommandLine ParseCommandLine(std::span<const char* const> arguments);

// How to call the program, for "--help" and after a refused line.
std::string CommandLineUsage(const char* program);
