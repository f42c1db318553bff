// options.cfg: the stored name is read, and a name that reads is written and
// read back unchanged.
#include <cstdlib>
#include <span>
#include <string>

#include "app/player/OptionsCfg.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::u16string name = DecodeOptionsCfg(std::span<const uint8_t>(data, size), error);
  if (!error.empty()) return 0;
  std::string again;
  const std::vector<uint8_t> bytes = EncodeOptionsCfg(name);
  if (DecodeOptionsCfg(bytes, again) != name || !again.empty()) std::abort();
  return 0;
}
