// The engine's own particle systems: the record is read, fired, run and drawn,
// so its numbers reach the colour packing and the emission.
#include <string>

#include "engine/QuadSprite.h"
#include "engine/SpriteParticles.h"
#include "support/FuzzEngine.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEngine& engine = FuzzEngine::Install();
  engine.files = {{"fx.psi", std::string(reinterpret_cast<const char*>(data), size)}};
  {
    engQuadSprite sprite(engTextureHandle(), 0, 0, 16, 16);
    engSpriteParticles system("fx.psi", &sprite);
    system.trackBoundingBox = true;
    system.Fire();
    system.MoveTo(100, 100);
    for (float delta : {0.0f, 0.016f, 0.1f, 1.0f, 0.016f}) {
      system.Update(delta);
      const int alpha = 200;
      system.Render();
      system.Render(&alpha);
    }
    system.Stop(true);
  }
  engine.files.clear();
  return 0;
}
