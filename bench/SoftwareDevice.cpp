// The software device against pixman.
// The reference frame is drawn through the engine: a full-screen opaque
// background from a 1024x768 texture, 200 alpha-blended 128x128 sprites and
// 2000 additive 32x32 particles in varied colours, bilinear filtering, at
// 1024x768 and at 1920x1080 (the background scaled); pixman composes the same
// frame (scaled bilinear SRC, OVER, ADD). Presentation is headless.
// The busy frames go to the device directly: 2000 textured, alpha-blended
// 64x64 quads on a 1024x768 back buffer, unscaled, tinted, and rotated and
// scaled with bilinear filtering, against pixman's OVER of the same placement.
// The counters give pixman's time per frame and our time divided by it.
// Each runs with the device on one thread and on one per core (the
// benchmark's argument), and pixman on as many: the frame in as many bands
// of rows, each composed on a thread of its own with images of its own.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "ReferenceFrame.h"
#include "engine/Engine_Impl.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/GfxMatrix.h"
#include "platform/gfx/Texture.h"

namespace {

// One thread and one per core.
void Threads(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(std::max(1, int(std::thread::hardware_concurrency())))->ArgName("threads");
}

constexpr int kWidth = 1024, kHeight = 768, kQuads = 2000, kSide = 64;

// pixman on several threads: Band composes rows top..bottom-1 of the frame;
// the first band is drawn by the caller, each other one by a thread that
// waits at the barrier for every frame.
template <class Band>
class PixmanBands {
 public:
  template <class... Args>
  PixmanBands(int threads, int width, int height, const Args&... args)
      : m_Pixels(size_t(width) * height) {
    threads = std::max(threads, 1);
    for (int i = 0; i < threads; ++i)
      m_Bands.push_back(std::make_unique<Band>(m_Pixels.data(), height * i / threads,
                                               height * (i + 1) / threads, args...));
    m_Start = std::make_unique<std::barrier<>>(threads);
    m_Done = std::make_unique<std::barrier<>>(threads);
    for (int i = 1; i < threads; ++i)
      m_Workers.emplace_back([this, i] {
        for (;;) {
          m_Start->arrive_and_wait();
          if (m_Stop) return;
          m_Bands[size_t(i)]->Draw();
          m_Done->arrive_and_wait();
        }
      });
  }
  ~PixmanBands() {
    m_Stop = true;
    m_Start->arrive_and_wait();
    m_Workers.clear();
  }
  PixmanBands(const PixmanBands&) = delete;
  PixmanBands& operator=(const PixmanBands&) = delete;

  template <class F>
  void ForEach(F f) {
    for (auto& band : m_Bands) f(*band);
  }
  void Draw() {
    m_Start->arrive_and_wait();
    m_Bands[0]->Draw();
    m_Done->arrive_and_wait();
  }

 private:
  std::vector<uint32_t> m_Pixels;
  std::vector<std::unique_ptr<Band>> m_Bands;
  std::unique_ptr<std::barrier<>> m_Start, m_Done;
  std::atomic<bool> m_Stop{false};
  std::vector<std::jthread> m_Workers;
};

// The texture both renderers draw: opaque middle, soft edge, transparent corners.
uint32_t SpriteTexel(int x, int y) {
  const float r = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
  const uint32_t a = r >= 1 ? 0 : r < 0.8f ? 255 : uint32_t((1 - r) * 5 * 255);
  return (a << 24) | uint32_t(x * 4 << 16) | uint32_t(y * 4 << 8) | 0x80;
}

struct QuadPlacement {
  float cx, cy, angle, scale;
};

// The same pseudo-random placements for every renderer.
class QuadPlacer {
 public:
  explicit QuadPlacer(bool transformed) : m_Transformed(transformed) {}
  QuadPlacement Next() {
    QuadPlacement p;
    p.cx = std::floor(Random() * (kWidth - kSide)) + kSide / 2;
    p.cy = std::floor(Random() * (kHeight - kSide)) + kSide / 2;
    p.angle = m_Transformed ? Random() * 6.28f : 0.0f;
    p.scale = m_Transformed ? 0.8f + Random() * 0.4f : 1.0f;
    return p;
  }

 private:
  float Random() {
    m_Seed = m_Seed * 214013u + 2531011u;
    return float((m_Seed >> 16) & 0x7FFF) / 32767.0f;
  }
  bool m_Transformed;
  uint32_t m_Seed = 1;
};

struct Frame {
  std::unique_ptr<gfxDevice> device;
  gfxVertexBuffer* vertices = nullptr;
  gfxIndexBuffer* indices = nullptr;
  bool ready = false;  // the buffers and the texture were made

  explicit Frame(int threads) {
    gfxPresentParameters p;
    p.backBufferWidth = kWidth;
    p.backBufferHeight = kHeight;
    p.backBufferFormat = gfxFormat::X8R8G8B8;
    p.windowed = true;
    device = std::make_unique<gfxDevice>(nullptr, p);
    gfxDevice& d = *device;
    d.SetRasterThreads(threads);
    const uint32_t fvf = GFX_FVF_XYZ | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;
    vertices =
        d.CreateVertexBuffer(4000 * sizeof(gfxVertex), GFX_USAGE_WRITEONLY, fvf, gfxPool::Default);
    indices = d.CreateIndexBuffer(6000 * 2, GFX_USAGE_WRITEONLY, gfxPool::Default);
    void* data = nullptr;
    if (!vertices || !indices || !indices->Lock(0, 0, &data, 0)) return;
    auto* idx = static_cast<uint16_t*>(data);
    for (int k = 0; k < 1000; ++k) {
      const uint16_t n = uint16_t(k * 4);
      const uint16_t quad[6] = {
          n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n};
      std::memcpy(idx + k * 6, quad, sizeof quad);
    }
    (void)indices->Unlock();  // locked just above
    d.SetFVF(fvf);
    d.SetStreamSource(0, vertices, 0, sizeof(gfxVertex));
    d.SetIndices(indices);
    d.SetRenderState(gfxRenderState::CullMode, GFX_CULL_NONE);
    d.SetRenderState(gfxRenderState::AlphaBlendEnable, 1);
    d.SetRenderState(gfxRenderState::SrcBlend, GFX_BLEND_SRCALPHA);
    d.SetRenderState(gfxRenderState::DestBlend, GFX_BLEND_INVSRCALPHA);
    d.SetRenderState(gfxRenderState::AlphaTestEnable, 1);
    d.SetRenderState(gfxRenderState::AlphaRef, 1);
    d.SetRenderState(gfxRenderState::AlphaFunc, GFX_CMP_GREATEREQUAL);
    d.SetTextureStageState(0, gfxStageState::ColorOp, GFX_TOP_MODULATE);
    d.SetTextureStageState(0, gfxStageState::AlphaOp, GFX_TOP_MODULATE);
    d.SetSamplerState(0, gfxSamplerState::MagFilter, GFX_FILTER_LINEAR);
    d.SetSamplerState(0, gfxSamplerState::MinFilter, GFX_FILTER_LINEAR);
    d.SetSamplerState(0, gfxSamplerState::AddressU, GFX_ADDRESS_CLAMP);
    d.SetSamplerState(0, gfxSamplerState::AddressV, GFX_ADDRESS_CLAMP);
    gfxMatrix s, t, o, m;
    gfxMatrixScaling(&s, 1, -1, 1);
    gfxMatrixTranslation(&t, -0.5f, kHeight + 0.5f, 0);
    gfxMatrixOrthoOffCenterLH(&o, 0, kWidth, 0, kHeight, 0, 1);
    gfxMatrixMultiply(&m, &s, &t);
    gfxMatrixMultiply(&m, &m, &o);
    d.SetTransform(gfxTransformState::Projection, m);

    gfxTexture* tex =
        d.CreateTexture(kSide, kSide, 1, GFX_USAGE_NONE, gfxFormat::A8R8G8B8, gfxPool::Managed);
    if (!tex) return;
    gfxSurface* level = tex->GetSurfaceLevel(0);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) level->Pixels()[y * kSide + x] = SpriteTexel(x, y);
    d.SetTexture(0, tex);
    ready = true;
  }

  // Draws the quads in batches of 1000, as the engine's batcher does; false
  // when the device refuses a step.
  bool Draw(bool transformed, uint32_t colour) {
    gfxDevice& d = *device;
    if (!d.Clear(GFX_CLEAR_TARGET, 0xFF000000u, 1, 0)) return false;
    QuadPlacer placer(transformed);
    for (int batch = 0; batch < kQuads / 1000; ++batch) {
      void* data = nullptr;
      if (!vertices->Lock(0, 0, &data, 0)) return false;
      auto* v = static_cast<gfxVertex*>(data);
      for (int q = 0; q < 1000; ++q) {
        const QuadPlacement p = placer.Next();
        const float c = std::cos(p.angle), s = std::sin(p.angle);
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
          const float x = corner[i][0] * kSide / 2 * p.scale,
                      y = corner[i][1] * kSide / 2 * p.scale;
          v[q * 4 + i] = {
              p.cx + x * c - y * s,           p.cy + x * s + y * c,          0.5f, colour,
              corner[i][0] > 0 ? 1.0f : 0.0f, corner[i][1] > 0 ? 1.0f : 0.0f};
        }
      }
      (void)vertices->Unlock();  // locked above
      if (!d.DrawIndexedPrimitive(gfxPrimitiveType::TriangleList, 0, 0, 4000, 0, 2000))
        return false;
    }
    return true;
  }
};

// The same scenes through pixman: one composite per quad over its bounding
// box, the source transformed from destination to texture coordinates; one
// band of the frame's rows.
struct PixmanFrame {
  int top, bottom;
  bool transformed = false;
  std::vector<uint32_t> spritePixels = std::vector<uint32_t>(size_t(kSide) * kSide);
  pixman_image_t* target = nullptr;
  pixman_image_t* sprite = nullptr;
  pixman_image_t* tint = nullptr;

  PixmanFrame(uint32_t* frame, int bandTop, int bandBottom) : top(bandTop), bottom(bandBottom) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const uint32_t t = SpriteTexel(x, y), a = t >> 24;
        auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
        spritePixels[size_t(y * kSide + x)] =
            a << 24 | pre(t >> 16 & 0xFF) << 16 | pre(t >> 8 & 0xFF) << 8 | pre(t & 0xFF);
      }
    target = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, bottom - top,
                                      frame + size_t(top) * kWidth, kWidth * 4);
    sprite =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, spritePixels.data(), kSide * 4);
    pixman_image_set_filter(sprite, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  ~PixmanFrame() {
    if (tint) pixman_image_unref(tint);
    pixman_image_unref(sprite);
    pixman_image_unref(target);
  }
  PixmanFrame(const PixmanFrame&) = delete;
  PixmanFrame& operator=(const PixmanFrame&) = delete;

  // A tint multiplies each channel: a solid mask with component alpha, the
  // same work as our modulate (pixman's blend of it differs per channel).
  void SetTint(uint32_t colour) {
    if (tint) pixman_image_unref(tint);
    tint = nullptr;
    if (colour == 0xFFFFFFFFu) return;
    auto wide = [colour](int shift) { return uint16_t(((colour >> shift) & 0xFF) * 0x101); };
    const pixman_color_t c = {wide(16), wide(8), wide(0), wide(24)};
    tint = pixman_image_create_solid_fill(&c);
    pixman_image_set_component_alpha(tint, 1);
  }

  void Draw() {
    const pixman_box32_t all = {0, 0, kWidth, bottom - top};
    const pixman_color_t black = {0, 0, 0, 0xFFFF};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &black, 1, &all);
    QuadPlacer placer(transformed);
    for (int q = 0; q < kQuads; ++q) {
      const QuadPlacement p = placer.Next();
      if (!transformed) {
        pixman_image_set_transform(sprite, nullptr);
        const int x = int(p.cx) - kSide / 2, y = int(p.cy) - kSide / 2 - top;
        pixman_image_composite32(PIXMAN_OP_OVER, sprite, tint, target, 0, 0, 0, 0, x, y, kSide,
                                 kSide);
        continue;
      }
      // Destination pixel centres (band rows) to texel coordinates.
      const double c = std::cos(p.angle) / p.scale, s = std::sin(p.angle) / p.scale;
      const double half = kSide / 2.0, cy = p.cy - top;
      pixman_transform_t m;
      pixman_transform_init_identity(&m);
      m.matrix[0][0] = pixman_double_to_fixed(c);
      m.matrix[0][1] = pixman_double_to_fixed(s);
      m.matrix[0][2] = pixman_double_to_fixed(half - (c * p.cx + s * cy));
      m.matrix[1][0] = pixman_double_to_fixed(-s);
      m.matrix[1][1] = pixman_double_to_fixed(c);
      m.matrix[1][2] = pixman_double_to_fixed(half - (-s * p.cx + c * cy));
      pixman_image_set_transform(sprite, &m);
      const double reach =
          half * p.scale * (std::abs(std::cos(p.angle)) + std::abs(std::sin(p.angle)));
      const int x0 = int(std::floor(p.cx - reach)), y0 = int(std::floor(cy - reach));
      const int x1 = int(std::ceil(p.cx + reach)), y1 = int(std::ceil(cy + reach));
      pixman_image_composite32(PIXMAN_OP_OVER, sprite, tint, target, x0, y0, 0, 0, x0, y0, x1 - x0,
                               y1 - y0);
    }
  }
};

// Our frame is the measured time; pixman's frame runs alternately with it so
// both see the same machine load.
void RunScene(benchmark::State& state, bool transformed, uint32_t colour) {
  Frame frame(int(state.range(0)));
  if (!frame.ready) {
    state.SkipWithError("the device could not make the frame's resources");
    return;
  }
  PixmanBands<PixmanFrame> reference(int(state.range(0)), kWidth, kHeight);
  reference.ForEach([&](PixmanFrame& band) {
    band.SetTint(colour);
    band.transformed = transformed;
  });
  using Clock = std::chrono::steady_clock;
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!frame.Draw(transformed, colour)) {
      state.SkipWithError("the device refused to draw");
      break;
    }
    const auto t1 = Clock::now();
    reference.Draw();
    const auto t2 = Clock::now();
    const double own = std::chrono::duration<double>(t1 - t0).count();
    ours += own;
    theirs += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(own);
  }
  const double n = double(state.iterations());
  state.counters["pixman_ms"] = theirs / n * 1000;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void BM_BusyFrameSprites(benchmark::State& state) { RunScene(state, false, 0xFFFFFFFFu); }
BENCHMARK(BM_BusyFrameSprites)->Apply(Threads)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BusyFrameTintedSprites(benchmark::State& state) { RunScene(state, false, 0xC0FFC080u); }
BENCHMARK(BM_BusyFrameTintedSprites)
    ->Apply(Threads)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BusyFrameRotatedBilinear(benchmark::State& state) { RunScene(state, true, 0xFFFFFFFFu); }
BENCHMARK(BM_BusyFrameRotatedBilinear)
    ->Apply(Threads)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Premultiplied copy of ARGB texels, as pixman composites them.
std::vector<uint32_t> Premultiplied(int width, int height, uint32_t (*texel)(int, int, int),
                                    int arg) {
  std::vector<uint32_t> out(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t t = texel(x, y, arg), a = t >> 24;
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      out[size_t(y) * width + x] =
          a << 24 | pre(t >> 16 & 0xFF) << 16 | pre(t >> 8 & 0xFF) << 8 | pre(t & 0xFF);
    }
  return out;
}

// The reference frame through pixman; one band of the frame's rows.
struct PixmanReferenceFrame {
  int width, height, top, bottom;
  ReferenceScene scene;
  std::vector<uint32_t> backPixels, spritePixels, particlePixels;
  pixman_image_t *target, *back, *sprite, *particle;
  std::vector<pixman_image_t*> tints;

  PixmanReferenceFrame(uint32_t* frame, int bandTop, int bandBottom, int w, int h, bool moving)
      : width(w),
        height(h),
        top(bandTop),
        bottom(bandBottom),
        scene(w, h, moving),
        backPixels(Premultiplied(
            kBackWidth, kBackHeight, [](int x, int y, int) { return BackgroundTexel(x, y); }, 0)),
        spritePixels(Premultiplied(kSpriteSide, kSpriteSide, RoundTexel, kSpriteSide)),
        particlePixels(Premultiplied(
            kParticleSide, kParticleSide, [](int x, int y, int) { return ParticleTexel(x, y); },
            0)) {
    target =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, w, bottom - top, frame + size_t(top) * w, w * 4);
    back = pixman_image_create_bits(PIXMAN_x8r8g8b8, kBackWidth, kBackHeight, backPixels.data(),
                                    kBackWidth * 4);
    sprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSpriteSide, kSpriteSide,
                                      spritePixels.data(), kSpriteSide * 4);
    particle = pixman_image_create_bits(PIXMAN_a8r8g8b8, kParticleSide, kParticleSide,
                                        particlePixels.data(), kParticleSide * 4);
    for (pixman_image_t* image : {back, sprite, particle})
      pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(back, PIXMAN_REPEAT_PAD);
    // A vertex colour multiplies every channel: a solid mask with component
    // alpha (colour premultiplied by its alpha), the same work as our modulate.
    for (int i = 0; i < kColours; ++i) {
      const uint32_t c = ParticleColour(i), a = c >> 24;
      auto wide = [&](int shift) { return uint16_t(((c >> shift) & 0xFF) * a * 0x101 / 255); };
      const pixman_color_t colour = {wide(16), wide(8), wide(0), uint16_t(a * 0x101)};
      pixman_image_t* tint = pixman_image_create_solid_fill(&colour);
      pixman_image_set_component_alpha(tint, 1);
      tints.push_back(tint);
    }
  }
  ~PixmanReferenceFrame() {
    for (pixman_image_t* tint : tints) pixman_image_unref(tint);
    for (pixman_image_t* image : {target, back, sprite, particle}) pixman_image_unref(image);
  }
  PixmanReferenceFrame(const PixmanReferenceFrame&) = delete;
  PixmanReferenceFrame& operator=(const PixmanReferenceFrame&) = delete;

  void Draw() {
    pixman_transform_t m;
    pixman_transform_init_scale(&m, pixman_double_to_fixed(double(kBackWidth) / width),
                                pixman_double_to_fixed(double(kBackHeight) / height));
    pixman_image_set_transform(back, &m);
    pixman_image_composite32(PIXMAN_OP_SRC, back, nullptr, target, 0, top, 0, 0, 0, 0, width,
                             bottom - top);
    for (const Placement& p : scene.sprites)
      pixman_image_composite32(PIXMAN_OP_OVER, sprite, nullptr, target, 0, 0, 0, 0, int(p.x),
                               int(p.y) - top, kSpriteSide, kSpriteSide);
    // Moving particles sit between pixels: the source is shifted by the fraction.
    int i = 0;
    for (const Placement& p : scene.particles) {
      const int x = int(std::ceil(p.x)), y = int(std::ceil(p.y));
      pixman_transform_init_translate(&m, pixman_double_to_fixed(x - p.x),
                                      pixman_double_to_fixed(y - p.y));
      pixman_image_set_transform(particle, x == p.x && y == p.y ? nullptr : &m);
      pixman_image_composite32(PIXMAN_OP_ADD, particle, tints[size_t(i++ % kColours)], target, 0, 0,
                               0, 0, x, y - top, kParticleSide, kParticleSide);
    }
  }
};

// Our frame is the measured time; pixman's frame runs alternately with it so
// both see the same machine load.
void RunReferenceFrame(benchmark::State& state, int width, int height, bool moving = false) {
  EngineFrame frame(width, height, moving);
  if (gfxDevice* device = frame.engine.Gfx_GetDevice())
    device->SetRasterThreads(int(state.range(0)));
  PixmanBands<PixmanReferenceFrame> reference(int(state.range(0)), width, height, width, height,
                                              moving);
  using Clock = std::chrono::steady_clock;
  double ours = 0, theirs = 0, oursBest = 1e9, theirsBest = 1e9;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!frame.Draw()) {
      state.SkipWithError("the engine could not draw");
      break;
    }
    const auto t1 = Clock::now();
    reference.Draw();
    const auto t2 = Clock::now();
    const double own = std::chrono::duration<double>(t1 - t0).count();
    const double other = std::chrono::duration<double>(t2 - t1).count();
    ours += own;
    theirs += other;
    oursBest = std::min(oursBest, own);
    theirsBest = std::min(theirsBest, other);
    state.SetIterationTime(own);
  }
  const double n = double(std::max<int64_t>(1, state.iterations()));
  state.counters["ours_ms"] = ours / n * 1000;
  state.counters["pixman_ms"] = theirs / n * 1000;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  // Best frames: the least disturbed by other work on the machine.
  state.counters["best_ratio"] = theirsBest < 1e9 ? oursBest / theirsBest : 0;
}

void BM_ReferenceFrame1024x768(benchmark::State& state) { RunReferenceFrame(state, 1024, 768); }
BENCHMARK(BM_ReferenceFrame1024x768)
    ->Apply(Threads)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReferenceFrame1920x1080(benchmark::State& state) { RunReferenceFrame(state, 1920, 1080); }
BENCHMARK(BM_ReferenceFrame1920x1080)
    ->Apply(Threads)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same with the particles between pixels, so both sides filter them.
void BM_ReferenceFrameMovingParticles1024x768(benchmark::State& state) {
  RunReferenceFrame(state, 1024, 768, true);
}
BENCHMARK(BM_ReferenceFrameMovingParticles1024x768)
    ->Apply(Threads)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
