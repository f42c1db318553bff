/*
 * Turns the argument list into a ParsedCommandLine in one left-to-right pass. An argument without
 * a leading dash must hold at least one switch word, which sets flags through a table of member
 * pointers; one with a dash must be a known option, and some options take the argument after them
 * as value. The first help request or error ends the pass, so what follows it is not looked at.
 * Rules that span several options are tested after the loop, which leaves their order on the line
 * free.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

#include "platform/text/AsciiCase.h"

namespace {

struct SwitchWord {
  std::string_view word;
  bool CommandLineOptions::*flag;
};

constexpr SwitchWord kSwitchWords[] = {
    {"1280800", &CommandLineOptions::force1280x800},
    {"log_adv", &CommandLineOptions::debugLog},
    {"cheats_on", &CommandLineOptions::cheatsOn},
    {"novfs", &CommandLineOptions::noVfs},
    {"newprofile", &CommandLineOptions::newProfile},
    {"null_delta_x", &CommandLineOptions::nullDeltaX},
    {"no_mouse_set", &CommandLineOptions::noMouseSet},
    {"fast_hint", &CommandLineOptions::fastHint},
    {"fast_accept", &CommandLineOptions::fastAccept},
    {"unpaced", &CommandLineOptions::unpaced},
};

// Sets the flag of every switch word inside the argument (words are matched
// as case-sensitive parts of it); false when it holds none.
bool TakeSwitchWords(std::string_view argument, CommandLineOptions& options) {
  bool found = false;
  for (const SwitchWord& s : kSwitchWords) {
    // No break on a match, since one argument may hold several words: "novfs,fast_hint" sets both
    // flags.
    if (argument.find(s.word) == std::string_view::npos) continue;
    options.*s.flag = true;
    found = true;
  }
  return found;
}

bool EndsWithJpg(std::string_view name) {
  constexpr std::string_view kExtension = ".jpg";
  // The strict comparison refuses a bare ".jpg" and keeps the subtraction in substr from wrapping
  // on shorter names.
  return name.size() > kExtension.size() &&
         EqualsIgnoringAsciiCase(name.substr(name.size() - kExtension.size()), kExtension);
}

// Starts from a fresh result, so options read before the error are dropped and the caller sees
// defaults.
ParsedCommandLine Refused(std::string error) {
  ParsedCommandLine refused;
  refused.action = CommandLineAction::Refuse;
  refused.error = std::move(error);
  return refused;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const char* const> arguments) {
  ParsedCommandLine parsed;
  CommandLineOptions& options = parsed.options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    // A null entry is read as an empty argument, which holds no switch word and is therefore
    // refused.
    const std::string_view argument = arguments[i] ? arguments[i] : "";
    if (argument == "--help" || argument == "-h") {
      parsed.action = CommandLineAction::ShowUsage;
      return parsed;
    }
    if (argument == "--frame-report") {
      options.frameReport = true;
      continue;
    }
    // Switch words are looked for only here: "-novfs" goes on to the option test and is refused as
    // unknown.
    if (!argument.starts_with('-')) {
      if (!TakeSwitchWords(argument, options))
        return Refused("unexpected argument '" + std::string(argument) + "'");
      if (!options.switchText.empty()) options.switchText += ' ';
      options.switchText += argument;
      continue;
    }
    if (argument != "--frames" && argument != "--screenshot" && argument != "--data")
      return Refused("unknown option '" + std::string(argument) + "'");
    // A following option is not taken for a value.
    const char* next = i + 1 < arguments.size() ? arguments[i + 1] : nullptr;
    const std::string_view value = next ? next : "";
    // Only a double dash marks an option here, so "-5" passes as a value and is left to the checks
    // of its option.
    if (value.empty() || value.starts_with("--"))
      return Refused("option '" + std::string(argument) + "' needs a value");
    // Steps over the value, so the loop does not read it again as an argument.
    ++i;
    if (argument == "--frames") {
      int frames = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
      // The end test catches trailing text: "12x" parses as 12 but stops at the x. Numbers too
      // large for an int come back as an error.
      if (error != std::errc() || end != value.data() + value.size() || frames < 0)
        return Refused("option '--frames' takes a whole number of 0 or more, not '" +
                       std::string(value) + "'");
      options.frameLimit = frames;
    } else if (argument == "--screenshot") {
      if (!EndsWithJpg(value))
        return Refused("screenshot name '" + std::string(value) + "' does not end in .jpg");
      options.screenshot = value;
    } else {
      options.dataFolder = value;
    }
  }
  // An explicit "--frames 0" is refused here too, as an endless run has no last frame.
  if (!options.screenshot.empty() && options.frameLimit == 0)
    return Refused(
        "option '--screenshot' needs '--frames' (the shot is taken after the last frame)");
  return parsed;
}

std::string CommandLineUsage(const char* program) {
  std::string usage = "Usage: ";
  usage += program && *program ? program : "adventure";
  usage +=
      " [--frames N] [--screenshot NAME.jpg] [--data FOLDER] [--frame-report] [WORD...]\n"
      "  --frames N             stop after N frames (0: run until the window closes)\n"
      "  --screenshot NAME.jpg  save the last frame as a JPEG file (needs --frames)\n"
      "  --data FOLDER          folder holding the game data\n"
      "  --frame-report         print the intervals between the frames shown at the end\n"
      "  --help                 show this text\n"
      "Words recognised anywhere in an argument:\n"
      "  1280800 log_adv cheats_on novfs newprofile null_delta_x no_mouse_set\n"
      "  fast_hint fast_accept unpaced (frames as fast as they come, not at the\n"
      "  display's pace)\n";
  return usage;
}
