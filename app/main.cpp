// Program entry: runs the engine with a small animated scene. "--frames N" stops after N frames and
// "--screenshot NAME" saves the last one, for checks of a real window; "--data FOLDER" reads the
// data from FOLDER instead of the working folder.
#include <cstdlib>
#include <cstring>

#include "app/DemoProgram.h"

int main(int argc, char** argv) {
  DemoProgramOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--frames") == 0)
      options.frameLimit = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--screenshot") == 0)
      options.screenshot = argv[i + 1];
    else if (std::strcmp(argv[i], "--data") == 0)
      options.dataRoot = argv[i + 1];
  }
  return RunDemoProgram(options);
}
