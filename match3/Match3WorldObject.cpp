#include "match3/Match3WorldObject.h"

#include <memory>

#include "world/WorldObjectRegistry.h"

void InstallMatch3WorldObjects() {
  g_Match3ObjectMaker = []() -> std::unique_ptr<CWorldObject> {
    return std::make_unique<CMatch3WorldObject>();
  };
}
