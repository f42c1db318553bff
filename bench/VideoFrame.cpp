// One 640 x 480 video picture into a dynamic texture: CopyRgbFrameToTexture
// (bottom-up BGR24 rows to top-down 0xFFRRGGBB texels) against libswscale
// converting the same bottom-up picture to BGRA in the same locked texture,
// alternately in the same run. Target: at most 1.25 times libswscale's time.
#include <benchmark/benchmark.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "media/RgbFrameCopy.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureLoader.h"
#include "platform/video/VideoFormat.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Pictures {
  std::unique_ptr<gfxDevice> device;
  gfxTexture* texture = nullptr;
  std::vector<uint8_t> packed;  // header, then bottom-up rows
  SwsContext* scaler = nullptr;

  Pictures() {
    gfxPresentParameters p;
    p.backBufferWidth = 64;
    p.backBufferHeight = 64;
    p.backBufferFormat = gfxFormat::X8R8G8B8;
    p.windowed = true;
    device = std::make_unique<gfxDevice>(nullptr, p);
    texture = gfxCreateTexture(device.get(), kWidth, kHeight, 1, GFX_USAGE_DYNAMIC,
                               gfxFormat::A8R8G8B8, gfxPool::Default);
    vidBitmapInfoHeader header;
    header.biWidth = kWidth;
    header.biHeight = kHeight;
    header.biBitCount = 24;
    header.biSizeImage = uint32_t(vidRgbRowPitch(kWidth) * kHeight);
    packed.resize(sizeof header + header.biSizeImage);
    std::memcpy(packed.data(), &header, sizeof header);
    uint32_t seed = 1;
    for (size_t i = sizeof header; i < packed.size(); ++i) {
      seed = seed * 214013u + 2531011u;
      packed[i] = uint8_t(seed >> 16);
    }
    scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGR24, kWidth, kHeight, AV_PIX_FMT_BGRA,
                            SWS_POINT, nullptr, nullptr, nullptr);
  }
  ~Pictures() {
    sws_freeContext(scaler);
    if (texture) texture->Release();
  }

  bool Ours() {
    return CopyRgbFrameToTexture(reinterpret_cast<const vidBitmapInfoHeader*>(packed.data()),
                                 texture, true);
  }
  bool Peer() {
    gfxLockedRect locked;
    if (!texture->LockRect(0, &locked, nullptr, GFX_LOCK_DISCARD)) return false;
    // The same flip: the source is walked from its last stored row up.
    const int pitch = vidRgbRowPitch(kWidth);
    const uint8_t* const from[4] = {
        packed.data() + sizeof(vidBitmapInfoHeader) + size_t(kHeight - 1) * pitch, nullptr, nullptr,
        nullptr};
    const int fromStrides[4] = {-pitch, 0, 0, 0};
    uint8_t* const to[4] = {static_cast<uint8_t*>(locked.bits), nullptr, nullptr, nullptr};
    const int toStrides[4] = {locked.pitch, 0, 0, 0};
    const int rows = sws_scale(scaler, from, fromStrides, 0, kHeight, to, toStrides);
    return texture->UnlockRect(0) && rows == kHeight;
  }
};

// Our copy is the measured time; libswscale's runs alternately with it so
// both see the same machine load.
void BM_VideoFrame640x480(benchmark::State& state) {
  Pictures pictures;
  if (!pictures.texture || !pictures.scaler || !pictures.Ours() || !pictures.Peer()) {
    state.SkipWithError("the texture, the picture or the scaler could not be made");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double ours = 0, peer = 0, oursBest = 1e9, peerBest = 1e9;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(pictures.Ours());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(pictures.Peer());
    const auto t2 = Clock::now();
    const double own = std::chrono::duration<double>(t1 - t0).count();
    const double other = std::chrono::duration<double>(t2 - t1).count();
    ours += own;
    peer += other;
    oursBest = std::min(oursBest, own);
    peerBest = std::min(peerBest, other);
    state.SetIterationTime(own);
  }
  const double n = double(std::max<int64_t>(1, state.iterations()));
  state.counters["ours_ms"] = ours / n * 1000;
  state.counters["swscale_ms"] = peer / n * 1000;
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
  state.counters["best_ratio"] = peerBest < 1e9 ? oursBest / peerBest : 0;
}
BENCHMARK(BM_VideoFrame640x480)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
