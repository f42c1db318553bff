// .save files: the file is read, checked whole and merged into a progress as
// a load does; one that reads is written and read back whole.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/player/Progress.h"
#include "app/player/SaveFile.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TSaveImage image;
  std::string error;
  if (!DecodeSave(std::span<const uint8_t>(data, size), image, error)) return 0;
  std::string notWhole;
  static_cast<void>(IsWholeSave(image, notWhole));  // a load's check; either answer is fine
  TProgress progress;
  ApplySave(image, progress, TSaveLoadFlags{});
  ApplySave(image, progress, TSaveLoadFlags{true, true});
  std::vector<uint8_t> bytes;
  if (!EncodeSave(progress, bytes, error)) return 0;
  TSaveImage back;
  // What the writer leaves always reads back whole.
  if (!DecodeSave(bytes, back, error) || !IsWholeSave(back, error)) std::abort();
  return 0;
}
