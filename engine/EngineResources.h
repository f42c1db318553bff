// Resource area of the engine object: packs, file search, ini buffers.
#pragma once

#include <string>

struct engResourceArea {
  std::string pathBuffer;
  std::string iniStringBuffer;
};
