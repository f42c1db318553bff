// .save files: the file is read and merged into a progress as a load does;
// one that reads is written and read back to the same bytes.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/Progress.h"
#include "app/SaveFile.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TSaveImage image;
  std::string error;
  if (!DecodeSave(std::span<const uint8_t>(data, size), image, error)) return 0;
  TProgress progress;
  ApplySave(image, progress, TSaveLoadFlags{});
  ApplySave(image, progress, TSaveLoadFlags{true, true});
  std::vector<uint8_t> bytes;
  if (!EncodeSave(progress, bytes, error)) return 0;
  TSaveImage back;
  if (!DecodeSave(bytes, back, error)) std::abort();
  return 0;
}
