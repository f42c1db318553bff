// String tables: the table file is read and looked up.
#include <string>

#include "engine/TextTable.h"
#include "support/FuzzEngine.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEngine& engine = FuzzEngine::Install();
  engine.files = {{"texts.txt", std::string(reinterpret_cast<const char*>(data), size)}};
  {
    // The table lives in its own block, so it is gone before the file it was read from is cleared.
    engTextTable table("texts.txt");
    // Fixed names meet arbitrary tables, so a lookup may hit or miss.
    for (const char* name : {"a", "name", "", "title"}) (void)table.GetString(name);
  }
  engine.files.clear();
  return 0;
}
