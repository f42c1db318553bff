// Program entry. Until the game's start-up lands it starts the engine object
// and reports that the foundation is in place.
#include <cstdio>

#include "engine/Engine_Impl.h"

int main() {
  Engine_Impl* engine = GetEngineInterface(ENGINE_VERSION);
  if (!engine) return 1;
  std::printf("Engine object ready.\n");
  engine->Interface_Release();
  return 0;
}
