// The stand-alone mini-game host's short record: read, and one that reads is
// written and read back to the same bytes.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/player/MiniGameRecord.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMiniGameRecord record;
  std::string error;
  if (!DecodeMiniGameRecord(std::span<const uint8_t>(data, size), record, error)) return 0;
  std::vector<uint8_t> bytes;
  if (!EncodeMiniGameRecord(record, bytes)) return 0;
  TMiniGameRecord back;
  std::vector<uint8_t> again;
  if (!DecodeMiniGameRecord(bytes, back, error) || !EncodeMiniGameRecord(back, again) ||
      again != bytes)
    std::abort();
  return 0;
}
