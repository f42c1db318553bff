// Program entry. The command line is checked first (app/CommandLine.h): a
// refused one ends the program with its reason and the usage text, exit code
// kExitCommandLine. Otherwise the game runs (app/RunGame.h, which lists the
// exit codes).
#include <cstdio>
#include <span>
#include <string>

#include "app/CommandLine.h"
#include "app/RunGame.h"

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : nullptr;
  const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedCommandLine line = ParseCommandLine(arguments);
  switch (line.action) {
    case CommandLineAction::ShowUsage:
      std::fputs(CommandLineUsage(program).c_str(), stdout);
      return kExitRun;
    case CommandLineAction::Refuse:
      std::fprintf(stderr, "%s: %s\n%s", program ? program : "adventure", line.error.c_str(),
                   CommandLineUsage(program).c_str());
      return kExitCommandLine;
    case CommandLineAction::Run:
      break;
  }
  RunGameOptions options;
  options.switches = line.options.switchText;
  options.frameLimit = line.options.frameLimit;
  options.screenshot = line.options.screenshot;
  options.dataRoot = line.options.dataFolder;
  options.frameReport = line.options.frameReport;
  return RunGame(options);
}
