// Sound files (WAV, AIFF, Ogg Vorbis, FLAC, MP3) through the sound loaders:
// as an effect, decoded whole when it is not plain, and as a stream mixed for
// a while, on a mixer without a device.
#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"
#include "support/FuzzEngine.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine& engine = FuzzEngine::Install();
  engine.m_Sound.mixer = std::make_unique<audMixer>();
  if (!engine.m_Sound.mixer->Init(0, 44100)) return 1;
  engine.m_Sound.silent = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A size of 0 would make the loaders take the bytes for a file name.
  if (size == 0) return 0;
  FuzzEngine& engine = FuzzEngine::Install();
  audMixer& mixer = *engine.m_Sound.mixer;
  const auto length = static_cast<uint32_t>(size);
  if (const engEffect effect = engine.Effect_Load(data, length)) {
    (void)engine.Effect_Play(effect);
    engine.Effect_Free(effect);
  }
  if (const engStream stream = engine.Stream_Load(data, length)) {
    (void)mixer.ChannelPlay(stream, true);
    std::vector<float> out(2 * 4096);
    for (int i = 0; i < 4; ++i) mixer.Mix(out.data(), 4096);
    engine.Stream_Free(stream);
  }
  return 0;
}
