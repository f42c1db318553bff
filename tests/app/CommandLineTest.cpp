// The program's command line: options, switch words and what is refused.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// The list holds only the arguments, without the program name in front; an empty one is a valid
// line that gives the default options.
ParsedCommandLine Parse(std::initializer_list<const char*> arguments) {
  const std::vector<const char*> list(arguments);
  return ParseCommandLine(list);
}

TEST(CommandLine, AcceptedLines) {
  struct Case {
    // The list merely refers to its elements, which live as long as the cases array below; don't
    // keep a Case beyond it.
    std::initializer_list<const char*> arguments;
    CommandLineOptions expected;
  };
  // Starts from the default options and changes only what the case names, so each comparison also
  // checks that all other fields kept their defaults.
  const auto with = [](auto change) {
    CommandLineOptions options;
    change(options);
    return options;
  };
  // Some rules show only in the pairs: a frame limit of 0 equals the default, a repeated option
  // takes its last value (1, then 7, gives 7), and "--screenshot" may stand before the "--frames"
  // it needs.
  const Case cases[] = {
      {{}, {}},
      {{"--frames", "3"}, with([](auto& o) { o.frameLimit = 3; })},
      {{"--frames", "0"}, {}},
      {{"--frames", "2", "--screenshot", "out/last.jpg"}, with([](auto& o) {
         o.frameLimit = 2;
         o.screenshot = "out/last.jpg";
       })},
      {{"--screenshot", "SHOT.JPG", "--frames", "1"}, with([](auto& o) {
         o.frameLimit = 1;
         // The .jpg ending is accepted in capitals, and the name is kept as typed.
         o.screenshot = "SHOT.JPG";
       })},
      {{"--data", "/srv/game data"}, with([](auto& o) { o.dataFolder = "/srv/game data"; })},
      {{"--frames", "600", "--frame-report"}, with([](auto& o) {
         o.frameLimit = 600;
         o.frameReport = true;
       })},
      {{"--frames", "1", "--frames", "7"}, with([](auto& o) { o.frameLimit = 7; })},
      // The game's words, anywhere and in any order, also inside a longer word.
      {{"1280800", "log_adv", "cheats_on", "novfs", "newprofile", "null_delta_x", "no_mouse_set",
        "fast_hint", "fast_accept", "unpaced"},
       with([](auto& o) {
         o.force1280x800 = o.debugLog = o.cheatsOn = o.noVfs = o.newProfile = o.nullDeltaX =
             o.noMouseSet = o.fastHint = o.fastAccept = o.unpaced = true;
         // The switch text is the word arguments in their given order, joined by single spaces.
         o.switchText =
             "1280800 log_adv cheats_on novfs newprofile null_delta_x no_mouse_set fast_hint "
             "fast_accept unpaced";
       })},
      {{"novfs", "--frames", "5", "xcheats_onx"}, with([](auto& o) {
         o.noVfs = o.cheatsOn = true;
         o.frameLimit = 5;
         // "--frames" and its value 5 are left out of the switch text, though they stand between
         // the two words.
         o.switchText = "novfs xcheats_onx";
       })},
      {{"log_adv,fast_hint"}, with([](auto& o) {
         // One argument can set several switches, since each word is looked for inside it.
         o.debugLog = o.fastHint = true;
         o.switchText = "log_adv,fast_hint";
       })},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = Parse(c.arguments);
    std::string line;
    for (const char* a : c.arguments) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    EXPECT_EQ(parsed.action, CommandLineAction::Run) << parsed.error;
    // A failure here says only that the options differ; the trace above names the line that was
    // parsed.
    EXPECT_TRUE(parsed.options == c.expected);
  }
}

TEST(CommandLine, RefusedLinesSayWhy) {
  struct Case {
    std::initializer_list<const char*> arguments;
    const char* error;
  };
  // A value has to be an argument of its own, so "--frames=3" is an unknown option. After
  // "--frames", "--screenshot" counts as a missing value, but "-1" is taken as the value and then
  // fails as a number. A number too large gets the same message as text, and ".jpg" alone is
  // refused for having no name before the ending.
  const Case cases[] = {
      {{"--fast"}, "unknown option '--fast'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--frames=3"}, "unknown option '--frames=3'"},
      {{"--frame-report=1"}, "unknown option '--frame-report=1'"},
      {{"--frames"}, "option '--frames' needs a value"},
      {{"--frames", "--screenshot", "a.jpg"}, "option '--frames' needs a value"},
      {{"--data", ""}, "option '--data' needs a value"},
      {{"--screenshot"}, "option '--screenshot' needs a value"},
      {{"--frames", "abc"}, "option '--frames' takes a whole number of 0 or more, not 'abc'"},
      {{"--frames", "3x"}, "option '--frames' takes a whole number of 0 or more, not '3x'"},
      {{"--frames", "-1"}, "option '--frames' takes a whole number of 0 or more, not '-1'"},
      {{"--frames", "99999999999"},
       "option '--frames' takes a whole number of 0 or more, not '99999999999'"},
      {{"--frames", "1", "--screenshot", "shot.png"},
       "screenshot name 'shot.png' does not end in .jpg"},
      {{"--frames", "1", "--screenshot", ".jpg"}, "screenshot name '.jpg' does not end in .jpg"},
      {{"--screenshot", "a.jpg"},
       "option '--screenshot' needs '--frames' (the shot is taken after the last frame)"},
      {{"fast_hint", "cheats"}, "unexpected argument 'cheats'"},
      {{"Cheats_On"}, "unexpected argument 'Cheats_On'"},  // words are case-sensitive
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = Parse(c.arguments);
    EXPECT_EQ(parsed.action, CommandLineAction::Refuse) << c.error;
    // The whole message is compared, so a change of wording in the parser needs the same change in
    // the table.
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(CommandLine, HelpAsksForTheUsage) {
  // Help wins over the other options, even when they form a valid line by themselves.
  EXPECT_EQ(Parse({"--frames", "2", "--help"}).action, CommandLineAction::ShowUsage);
  EXPECT_EQ(Parse({"-h"}).action, CommandLineAction::ShowUsage);
  const std::string usage = CommandLineUsage("game");
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix.
  EXPECT_EQ(usage.rfind("Usage: game ", 0), 0u);
  for (const char* named :
       {"--frames", "--screenshot", "--data", "--frame-report", "fast_accept", "no_mouse_set"})
    EXPECT_NE(usage.find(named), std::string::npos) << named;
}

}  // namespace
