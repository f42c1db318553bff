// Tracker music through the sound loader: loaded, played and mixed for a
// while, its position and attributes queried and set.
#include <vector>

#include "platform/audio/Mixer.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static audMixer* mixer = [] {
    auto* made = new audMixer();
    (void)made->Init(0, 44100);
    return made;
  }();
  const audHandle music =
      mixer->MusicLoad(data, static_cast<uint32_t>(size), AUD_MUSIC_PRESCAN | AUD_MUSIC_RAMP, 0);
  if (!music) return 0;
  (void)mixer->MusicGetOrders(music);
  (void)mixer->MusicSetAttribute(music, AUD_MUSIC_ATTRIB_AMPLIFY, 80);
  (void)mixer->MusicSetAttribute(music, AUD_MUSIC_ATTRIB_VOL_CHAN + 1, 30);
  (void)mixer->ChannelPlay(music, true);
  std::vector<float> out(2 * 2048);
  for (int i = 0; i < 4; ++i) mixer->Mix(out.data(), 2048);
  (void)mixer->ChannelSetPosition(music, AUD_POS_ORDER_ROW | 1);
  mixer->Mix(out.data(), 2048);
  (void)mixer->MusicFree(music);
  return 0;
}
