// Ini files: keys are read from the file, then set, added and removed, each
// change rewriting the file, which is read again.
#include <span>
#include <string>

#include "platform/files/ProfileFile.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("game.ini", std::span<const uint8_t>(data, size)).string();
  for (const char* key : {"fullscreen", "a", "", "Volume"})
    for (const char* section : {"GAME", "a", ""}) (void)ReadProfileString(path, section, key);
  (void)WriteProfileString(path, "GAME", "fullscreen", "1");
  (void)WriteProfileString(path, "new", "key", "\"value\"");
  (void)WriteProfileString(path, "a", "a", nullptr);
  (void)ReadProfileString(path, "GAME", "fullscreen");
  return 0;
}
