// Scene texts from saved progress: read as a load does, with no world to
// create objects in; what the writer makes of an empty scene reads too.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/XmlText.h"
#include "support/FuzzTarget.h"
#include "xml/HOScene.h"

namespace {
void Quiet(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetXmlLogHook(&Quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)LoadSceneFromText(text.c_str(), nullptr);
  std::unique_ptr<char[]> empty;
  if (!WriteEmptySceneText(&empty) || !LoadSceneFromText(empty.get(), nullptr)) std::abort();
  return 0;
}
