// .prf player files: the profile is read, and one that reads is written and
// read back to the same bytes.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/player/PrfFile.h"
#include "app/player/Profile.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TProfile profile;
  std::string error;
  if (!DecodePrf(std::span<const uint8_t>(data, size), profile, error)) return 0;
  std::vector<uint8_t> bytes;
  if (!EncodePrf(profile, bytes)) return 0;
  TProfile back;
  std::vector<uint8_t> again;
  if (!DecodePrf(bytes, back, error) || !EncodePrf(back, again) || again != bytes) std::abort();
  return 0;
}
