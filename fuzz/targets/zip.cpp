// Zip packs: the pack is opened and indexed, every entry is read through the
// index, and the archive is walked entry by entry as the reader does.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/files/PackIndex.h"
#include "platform/files/ZipReader.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = WriteFuzzFile("pack.zip", std::span<const uint8_t>(data, size));
  std::vector<std::string> names;
  {
    ZipReader zip(path.string());
    if (!zip.IsOpen()) return 0;
    // The walk is bounded by the entries the central directory can hold.
    for (bool more = zip.GoToFirst(); more && names.size() < 4096; more = zip.GoToNext()) {
      std::string name;
      if (zip.CurrentName(name)) names.push_back(name);
      uint32_t length = 0;
      if (void* bytes = zip.ReadCurrent(nullptr, &length)) std::free(bytes);
    }
  }
  PackIndex pack(path);
  for (const std::string& name : names) {
    uint32_t length = 0;
    if (void* bytes = pack.Read(name, &length)) std::free(bytes);
    (void)pack.Contains(name);
  }
  return 0;
}
