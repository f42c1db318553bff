// Particle effect files: the file is read, written back and read again (what
// the writer makes of a file the reader took must read), and each emitter
// runs for a few seconds.
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "platform/particles/EffectFile.h"
#include "platform/particles/Emitter.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto effect = std::make_shared<fxEffectData>();
  std::string error;
  if (!fxReadEffect(std::span<const uint8_t>(data, size), effect->desc, error)) return 0;
  fxEffectDesc again;
  if (!fxReadEffect(fxWriteEffect(effect->desc), again, error)) std::abort();
  effect->placements.resize(effect->desc.images.size());
  for (size_t i = 0; i < effect->desc.emitters.size(); ++i) {
    fxEmitter emitter(effect, int(i), 12345, true, true);
    emitter.SetState(FX_PLAYING);
    for (float ms : {0.0f, 16.0f, 100.0f, 1000.0f, 16.0f}) (void)emitter.Update(ms);
    emitter.MoveWithTail(50, 50);
    (void)emitter.Update(16.0f);
    (void)emitter.Duplicate(7);
  }
  return 0;
}
