// Mixing 32 looping channels at assorted rates, volumes and pans for one
// second of 44.1 kHz stereo output.
#include "platform/audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Starts a mixer, sets one looped 16-bit sine tone playing on 32 channels, then times only the
// repeated Mix calls, because all the setup stands before the state loop. A failed start or
// channel ends the run with an error before any mixing.
void BM_Mix32ChannelsOneSecond(benchmark::State& state) {
  constexpr int kRate = 44100;
  audMixer mixer;
  if (!mixer.Init(0, kRate)) {
    state.SkipWithError("the mixer did not start");
    return;
  }
  std::vector<int16_t> tone(kRate);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
  const audHandle sample = mixer.SampleCreate(tone.data(), static_cast<uint32_t>(tone.size() * 2),
                                              kRate, 1, 32, AUD_SAMPLE_LOOP);
  for (int i = 0; i < 32; ++i) {
    const audHandle channel = mixer.SampleGetChannel(sample, false);
    // Channel 0 gets 22050, 20 and -100, and channel 31 gets 68550, 82 and 86, so no two channels
    // share the same settings.
    if (!mixer.ChannelSetAttributes(channel, 22050 + i * 1500, 20 + i * 2, -100 + i * 6) ||
        !mixer.ChannelPlay(channel, true)) {
      state.SkipWithError("a channel did not play");
      return;
    }
  }
  std::vector<float> out(2 * kRate);
  for (auto _ : state) {
    mixer.Mix(out.data(), kRate);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kRate);
}
BENCHMARK(BM_Mix32ChannelsOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
