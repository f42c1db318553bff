// Band-parallel rasterization: the device's pictures and depth buffers on
// two and seven threads against one, byte for byte, over random batches in
// every blend mode, stage operation, filter, addressing and depth state; the
// threads a frame's work is worth; and the pool that runs the bands.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "GfxTestDevice.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/GfxMatrix.h"
#include "platform/gfx/PixelSpansAvx2.h"
#include "platform/gfx/RasterPool.h"
#include "platform/gfx/Texture.h"

namespace {

// Holds 150 quads of four vertices or 200 triangles of three, the largest batches the maker draws,
// and keeps the indices well within 16 bits.
constexpr int kMaxVertices = 600;

// The texels lie row after row without padding, width times height of them.
struct TextureScript {
  int width, height;
  gfxFormat format;
  std::vector<uint32_t> texels;
};

// One draw call: its states and its vertices.
struct BatchScript {
  uint32_t blend, srcBlend, dstBlend, alphaTest, alphaRef, alphaFunc;
  uint32_t colorOp, alphaOp, magFilter, minFilter, addressU, addressV;
  uint32_t zEnable, zWrite, zFunc, cull;
  int texture;  // -1 none
  bool viewport;
  // Filled in when viewport is set; otherwise the batch is drawn over the whole target.
  gfxViewport view;
  gfxPrimitiveType type;
  bool quads;  // indexed quads
  std::vector<gfxVertex> vertices;
};

// Holds plain values and no device objects, so one script can be played on many devices with the
// same input.
struct Script {
  int width, height;
  std::vector<TextureScript> textures;
  std::vector<BatchScript> batches;
};

// Makes all random choices before anything is played, from one seeded generator. Thread count and
// band height therefore cannot influence the input, and the seed in a failure message is enough to
// build the script again.
class ScriptMaker {
 public:
  explicit ScriptMaker(uint32_t seed) : m_Random(seed) {}

  Script Make(int width, int height, int batches) {
    Script s{width, height, {}, {}};
    for (int t = 0; t < 4; ++t) {
      TextureScript tex;
      tex.width = Chance(50) ? 1 << Int(0, 6) : Int(1, 70);
      tex.height = Chance(50) ? 1 << Int(0, 6) : Int(1, 70);
      tex.format = Chance(25) ? gfxFormat::X8R8G8B8 : gfxFormat::A8R8G8B8;
      for (int i = 0; i < tex.width * tex.height; ++i) {
        uint32_t p = m_Random();
        if (Chance(20)) p &= 0x00FFFFFFu;
        // Coming last, this makes 30% of the texels opaque, including some just cleared. Zero
        // alpha remains in about 14%, which is 20% times 70%.
        if (Chance(30)) p |= 0xFF000000u;
        tex.texels.push_back(p);
      }
      s.textures.push_back(std::move(tex));
    }
    for (int b = 0; b < batches; ++b)
      s.batches.push_back(Batch(width, height, int(s.textures.size())));
    return s;
  }

 private:
  int Int(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_Random); }
  float Real(float from, float to) {
    return std::uniform_real_distribution<float>(from, to)(m_Random);
  }
  bool Chance(int percent) { return Int(0, 99) < percent; }
  uint32_t Colour() {
    static const uint32_t common[] = {0xFFFFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0x80FFFFFFu};
    return Chance(40) ? common[Int(0, 3)] : uint32_t(m_Random());
  }
  // Whole pixels, pixel centres, the 1/256 grid or anywhere.
  float Position(float from, float to) {
    const float f = Real(from, to);
    switch (Int(0, 3)) {
      case 0:
        // Rounding down, also below zero, takes -3.2 to -4, so a position can fall slightly under
        // the range asked for.
        return std::floor(f);
      case 1:
        return std::floor(f) + 0.5f;
      case 2:
        return std::floor(f * 256) / 256;
      default:
        return f;
    }
  }

  BatchScript Batch(int width, int height, int textures) {
    BatchScript b{};
    // The engine's blend modes (colour modulate or add, alpha blend or add,
    // depth writes) most of the time, any state otherwise.
    b.blend = Chance(90);
    b.srcBlend = Chance(90) ? GFX_BLEND_SRCALPHA : GFX_BLEND_ONE;
    // Works out as 45% alpha blend, 45% additive and 10% with the target dropped.
    b.dstBlend = Chance(90) ? (Chance(50) ? GFX_BLEND_INVSRCALPHA : GFX_BLEND_ONE) : GFX_BLEND_ZERO;
    b.alphaTest = Chance(80);
    b.alphaRef = Chance(80) ? 1 : uint32_t(Int(0, 255));
    b.alphaFunc = Chance(80) ? GFX_CMP_GREATEREQUAL : uint32_t(Int(GFX_CMP_NEVER, GFX_CMP_ALWAYS));
    static const uint32_t ops[] = {GFX_TOP_MODULATE, GFX_TOP_ADD, GFX_TOP_SELECTARG1,
                                   GFX_TOP_SELECTARG2, GFX_TOP_DISABLE};
    b.colorOp = Chance(85) ? ops[Int(0, 1)] : ops[Int(0, 4)];
    b.alphaOp = Chance(85) ? GFX_TOP_MODULATE : ops[Int(0, 4)];
    b.magFilter = Chance(50) ? GFX_FILTER_LINEAR : GFX_FILTER_POINT;
    b.minFilter = Chance(50) ? GFX_FILTER_LINEAR : GFX_FILTER_POINT;
    b.addressU = Chance(70) ? GFX_ADDRESS_CLAMP : GFX_ADDRESS_WRAP;
    b.addressV = Chance(70) ? GFX_ADDRESS_CLAMP : GFX_ADDRESS_WRAP;
    b.zEnable = Chance(30);
    b.zWrite = Chance(40);
    b.zFunc = Chance(70) ? GFX_CMP_LESSEQUAL : uint32_t(Int(GFX_CMP_NEVER, GFX_CMP_ALWAYS));
    b.cull = Chance(80) ? GFX_CULL_NONE : (Chance(50) ? GFX_CULL_CW : GFX_CULL_CCW);
    b.texture = Chance(80) ? Int(0, textures - 1) : -1;
    b.viewport = Chance(15);
    if (b.viewport) {
      // The origin stays in the first half and the size is drawn from what is left, so the
      // viewport has at least one pixel and never leaves the target.
      b.view.x = Int(0, width / 2);
      b.view.y = Int(0, height / 2);
      b.view.width = Int(1, width - b.view.x);
      b.view.height = Int(1, height - b.view.y);
      b.view.maxZ = 1;
    }
    // Of ten kinds, 0 to 6 are quads, 7 and 8 loose triangles, and 9 lines.
    const int kind = Int(0, 9);
    b.type = kind == 9 ? gfxPrimitiveType::LineList : gfxPrimitiveType::TriangleList;
    b.quads = kind < 7;
    // The limits keep a batch within the vertex buffer: 150 quads or 200 triangles fill its 600
    // vertices, and 200 lines take 400.
    const int count = b.quads ? Int(1, kMaxVertices / 4) : Int(1, kMaxVertices / 3);
    const bool shaded = Chance(30);
    for (int p = 0; p < count; ++p) {
      if (b.quads) {
        // Sprites: axis-aligned on whole or any positions, or turned and
        // scaled; now and then as big as the target.
        const float side = Chance(5) ? float(width) : Real(1, 60);
        const float cx = Position(-20, float(width) + 20), cy = Position(-20, float(height) + 20);
        const float angle = Chance(50) ? 0 : Real(0, 6.3f);
        const float su = Chance(50) ? 1 : Real(0.2f, 3), sv = Chance(50) ? su : Real(0.2f, 3);
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const float u0 = Chance(60) ? 0 : Real(-1, 1), v0 = Chance(60) ? 0 : Real(-1, 1);
        const uint32_t colour = Colour();
        for (const auto& c : corner) {
          // The height is picked anew for each corner, so now and then a sprite is no
          // parallelogram and its two triangles map the texture differently.
          const float x = c[0] * side / 2, y = c[1] * side / 2 * (Chance(90) ? 1.0f : 0.7f);
          // The random draws inside the braces run from left to right, as the language guarantees
          // for braced lists. In a function call's arguments their order would be open, and a seed
          // could give different vertices.
          b.vertices.push_back({cx + x * std::cos(angle) - y * std::sin(angle),
                                cy + x * std::sin(angle) + y * std::cos(angle), Real(0, 1),
                                shaded ? Colour() : colour, u0 + (c[0] + 1) / 2 * su,
                                v0 + (c[1] + 1) / 2 * sv});
        }
      } else {
        const int corners = b.type == gfxPrimitiveType::LineList ? 2 : 3;
        // Depths run from -0.2 to 1.2, so some vertices lie outside the range from 0 to 1 and the
        // batches also cover depths beyond both ends.
        for (int i = 0; i < corners; ++i)
          b.vertices.push_back({Position(-30, float(width) + 30), Position(-30, float(height) + 30),
                                Real(-0.2f, 1.2f), Colour(), Real(-1, 2), Real(-1, 2)});
      }
    }
    return b;
  }

  std::mt19937 m_Random;
};

// Copies of the device's buffers, because the device is gone by the time two pictures are
// compared.
struct Picture {
  std::vector<uint32_t> pixels;
  std::vector<uint16_t> depth;
};

// Plays the script on a new device with the given threads and band height;
// clearAtOnce reads the target right after the clear, so the clear is written
// before any draw instead of row by row ahead of the draws; eachAtOnce draws
// every batch before the next is queued.
Picture Play(const Script& script, int threads, int bandRows, bool clearAtOnce = false,
             bool eachAtOnce = false) {
  gfxPresentParameters p;
  p.backBufferWidth = script.width;
  p.backBufferHeight = script.height;
  p.backBufferFormat = gfxFormat::X8R8G8B8;
  p.windowed = true;
  p.enableAutoDepthStencil = true;
  p.autoDepthStencilFormat = gfxFormat::D16;
  gfxDevice d(nullptr, p);
  // A band height of 0 leaves the choice to the device.
  d.SetRasterThreads(threads, bandRows);
  const uint32_t fvf = GFX_FVF_XYZ | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;
  gfxVertexBuffer* vertices = d.CreateVertexBuffer(sizeof(gfxVertex) * kMaxVertices,
                                                   GFX_USAGE_WRITEONLY, fvf, gfxPool::Managed);
  gfxIndexBuffer* indices =
      d.CreateIndexBuffer(kMaxVertices / 4 * 6 * 2, GFX_USAGE_WRITEONLY, gfxPool::Managed);
  void* data = nullptr;
  EXPECT_TRUE(indices->Lock(0, 0, &data, 0));
  // The indices are written once for the largest batch, and smaller batches use the front part.
  // Quad 2 becomes 8, 9, 10 and 10, 11, 8, the same split along the diagonal for each quad.
  for (int k = 0; k < kMaxVertices / 4; ++k) {
    const uint16_t n = uint16_t(k * 4);
    const uint16_t quad[6] = {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3),
                              n};
    std::memcpy(static_cast<uint16_t*>(data) + k * 6, quad, sizeof quad);
  }
  EXPECT_TRUE(indices->Unlock());
  std::vector<gfxTexture*> textures;
  for (const TextureScript& t : script.textures) {
    gfxTexture* texture = d.CreateTexture(t.width, t.height, 1, 0, t.format, gfxPool::Managed);
    gfxLockedRect r;
    EXPECT_TRUE(texture->LockRect(0, &r, nullptr, 0));
    // Rows are copied one at a time because the locked pitch need not equal the width in bytes.
    for (int y = 0; y < t.height; ++y)
      std::memcpy(static_cast<uint8_t*>(r.bits) + size_t(y) * r.pitch,
                  &t.texels[size_t(y) * t.width], size_t(t.width) * 4);
    EXPECT_TRUE(texture->UnlockRect(0));
    textures.push_back(texture);
  }
  d.SetFVF(fvf);
  d.SetStreamSource(0, vertices, 0, sizeof(gfxVertex));
  d.SetIndices(indices);
  gfxMatrix s, t, o, m;
  gfxMatrixScaling(&s, 1, -1, 1);
  gfxMatrixTranslation(&t, -0.5f, float(script.height) + 0.5f, 0);
  gfxMatrixOrthoOffCenterLH(&o, 0, float(script.width), 0, float(script.height), 0, 1);
  // Scaling comes before the shift, so y becomes height + 0.5 - y and x becomes x - 0.5. The
  // script's positions are thus pixels counted downwards, and a vertex at 0.5, 0.5 lands on the
  // top left corner of the view.
  gfxMatrixMultiply(&m, &s, &t);
  gfxMatrixMultiply(&m, &m, &o);
  d.SetTransform(gfxTransformState::Projection, m);
  EXPECT_TRUE(d.Clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF336699u, 1.0f, 0));
  if (clearAtOnce) {
    EXPECT_EQ(d.GetBackBuffer()->Pixels()[0], 0xFF336699u);
  }

  // Each batch sets all the states it depends on, so nothing carries over from the one before.
  for (const BatchScript& b : script.batches) {
    d.SetRenderState(gfxRenderState::AlphaBlendEnable, b.blend);
    d.SetRenderState(gfxRenderState::SrcBlend, b.srcBlend);
    d.SetRenderState(gfxRenderState::DestBlend, b.dstBlend);
    d.SetRenderState(gfxRenderState::AlphaTestEnable, b.alphaTest);
    d.SetRenderState(gfxRenderState::AlphaRef, b.alphaRef);
    d.SetRenderState(gfxRenderState::AlphaFunc, b.alphaFunc);
    d.SetRenderState(gfxRenderState::ZEnable, b.zEnable);
    d.SetRenderState(gfxRenderState::ZWriteEnable, b.zWrite);
    d.SetRenderState(gfxRenderState::ZFunc, b.zFunc);
    d.SetRenderState(gfxRenderState::CullMode, b.cull);
    d.SetTextureStageState(0, gfxStageState::ColorOp, b.colorOp);
    d.SetTextureStageState(0, gfxStageState::AlphaOp, b.alphaOp);
    d.SetSamplerState(0, gfxSamplerState::MagFilter, b.magFilter);
    d.SetSamplerState(0, gfxSamplerState::MinFilter, b.minFilter);
    d.SetSamplerState(0, gfxSamplerState::AddressU, b.addressU);
    d.SetSamplerState(0, gfxSamplerState::AddressV, b.addressV);
    d.SetTexture(0, b.texture >= 0 ? textures[size_t(b.texture)] : nullptr);
    // A batch without a viewport of its own has to set the full one, or it would inherit the last
    // batch's.
    d.SetViewport(b.viewport ? b.view : gfxViewport{0, 0, script.width, script.height, 0, 1});
    // One buffer serves all the batches, and earlier draws may still be queued when it is
    // overwritten. A queued draw must not depend on what is put here later; playing the script
    // with eachAtOnce would show the difference.
    EXPECT_TRUE(vertices->Lock(0, 0, &data, 0));
    std::memcpy(data, b.vertices.data(), b.vertices.size() * sizeof(gfxVertex));
    EXPECT_TRUE(vertices->Unlock());
    const uint32_t n = uint32_t(b.vertices.size());
    // Four vertices make two triangles, so the primitive count is half the vertex count: 600
    // vertices give 300.
    if (b.quads)
      EXPECT_TRUE(d.DrawIndexedPrimitive(gfxPrimitiveType::TriangleList, 0, 0, n, 0, n / 2));
    else
      EXPECT_TRUE(d.DrawPrimitive(b.type, 0, n / (b.type == gfxPrimitiveType::LineList ? 2 : 3)));
    if (eachAtOnce) d.FlushDraws();
  }
  Picture picture;
  // By default no flush comes before this, so asking for the pixels has to complete whatever is
  // still queued.
  gfxSurface* back = d.GetBackBuffer();
  picture.pixels.assign(back->Pixels(), back->Pixels() + size_t(script.width) * script.height);
  gfxSurface* depth = d.GetDepthStencilSurface();
  picture.depth.assign(depth->DepthValues(),
                       depth->DepthValues() + size_t(script.width) * script.height);
  return picture;
}

}  // namespace

// The picture drawn on one thread with the device's own band height is the reference. The same
// script is then played batch by batch, in bands on one thread and on more threads, and must match
// byte for byte, since the order of draws at a pixel decides its blend.
TEST(SoftwareDeviceBandsThread, RandomBatchesGiveOneThreadsPictureOnTwoAndSeven) {
  struct Size {
    int width, height, batches;
  };
  // Small targets split into bands of a few rows; larger ones with the
  // device's own band height, the largest with its clear written ahead of
  // the draws, row by row.
  const Size sizes[] = {{37, 29, 40}, {64, 61, 30}, {301, 177, 12}, {1030, 1020, 4}};
  uint32_t seed = 1;
  for (const Size& size : sizes)
    for (int run = 0; run < 3; ++run, ++seed) {
      // The seed runs on from 1 to 12 over the four sizes, so each size is drawn both with and
      // without AVX2.
      gfxAllowAvx2(seed % 2 == 1);
      const Script script = ScriptMaker(seed).Make(size.width, size.height, size.batches);
      const Picture one = Play(script, 1, 0);
      const bool large = size.width > 200;
      // The batches drawn one by one, and all together in bands on one thread.
      const Picture each = Play(script, 1, 0, false, true);
      ASSERT_EQ(one.pixels, each.pixels) << "batches one by one, seed " << seed;
      // Bands of 1, 8, 15, 22 or 29 rows, depending on the seed. Primitives crossing a band's edge
      // are then split on one thread, which tells a fault of the splitting from one of the
      // threading.
      const Picture banded = Play(script, 1, 1 + int(seed % 5) * 7);
      ASSERT_EQ(one.pixels, banded.pixels) << "one thread in bands, seed " << seed;
      ASSERT_EQ(one.depth, banded.depth) << "one thread in bands, seed " << seed;
      // Reached by the largest size alone: 1030 times 1020 is 1050600, just over the 1048576 asked
      // for here.
      if (size.width * size.height >= 1 << 20) {
        const Picture atOnce = Play(script, 1, 0, true);
        ASSERT_EQ(one.pixels, atOnce.pixels) << "clear written at once, seed " << seed;
      }
      for (const int threads : {2, 7}) {
        // Small targets get bands of 1 to 5 rows, so that even 29 rows make enough bands for seven
        // threads to share.
        const Picture many = Play(script, threads, large ? 0 : 1 + int(seed % 5));
        ASSERT_EQ(one.pixels, many.pixels) << threads << " threads, seed " << seed;
        ASSERT_EQ(one.depth, many.depth) << threads << " threads, seed " << seed;
      }
    }
  gfxAllowAvx2(true);
}

TEST(SoftwareDeviceBandsThread, PoolRunsEveryBandOnceBeforeRunReturns) {
  for (const int threads : {1, 2, 7}) {
    gfxRasterPool pool(threads);
    EXPECT_EQ(pool.Threads(), threads);
    std::vector<int> runs(64);
    std::atomic<int> total{0};
    for (int job = 0; job < 300; ++job) {
      // Zero bands is among the counts: such a job must return without running the task.
      const int bands = job % 64;
      std::fill(runs.begin(), runs.end(), 0);
      auto task = [&](int band) {
        ++runs[size_t(band)];  // each band once, so no two threads share a slot
        // Relaxed order is enough, because the sum is read after the last Run has returned.
        total.fetch_add(1, std::memory_order_relaxed);
      };
      pool.Run(bands, task, threads);
      // These counters are plain integers, so reading them here relies on Run having waited for
      // the workers and made their writes visible.
      for (int b = 0; b < 64; ++b) ASSERT_EQ(runs[size_t(b)], b < bands ? 1 : 0) << job;
    }
    // The 300 jobs are 4 rounds of 0 to 63 bands and one of 0 to 43: 4 * 2016 + 946 = 9010 calls.
    EXPECT_EQ(total.load(), 300 / 64 * (63 * 64 / 2) + (300 % 64) * (300 % 64 - 1) / 2);
  }
  // Pools ended at once, or after a job done before their workers ran, stop.
  for (int i = 0; i < 50; ++i) {
    // This pool never gets a job, so its destructor has to stop workers that have done nothing
    // yet.
    gfxRasterPool idle(4);
    gfxRasterPool quick(4);
    // A plain counter is enough for the first job: its single band runs on the calling thread.
    int runs = 0;
    auto task = [&](int) { ++runs; };
    std::atomic<int> runs2{0};
    auto task2 = [&](int) { runs2.fetch_add(1); };
    // Run returns the number of workers woken, without the caller, who works too: three threads
    // asked for below make two.
    EXPECT_EQ(quick.Run(1, task, 4), 0);  // one band: no worker woken
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(quick.Run(8, task2, 3), 2);  // at most the threads asked for
    EXPECT_EQ(runs2.load(), 8);
  }
}

// Plays two frames on one device set to eight threads and reads its counters, to see that the
// decision to wake workers follows the amount of pixel work and not the number of draws.
TEST(SoftwareDeviceBandsThread, LightFramesWakeNoWorkerAndHeavyOnesUseThePool) {
  GfxTestDevice t(1024, 768);
  gfxDevice& d = t.Device();
  d.SetRasterThreads(8);
  std::vector<uint32_t> glyph(8 * 16), sprite(64 * 64);
  for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = i % 3 ? 0xFFFFFFFFu : 0x40FFFFFFu;
  // The top bit keeps each texel's alpha at 128 or more, so no part of a sprite is transparent and
  // cheap to skip.
  for (size_t i = 0; i < sprite.size(); ++i)
    sprite[i] = 0x80000000u | uint32_t(i * 2654435761u >> 8);
  gfxTexture* glyphs = t.MakeTexture(8, 16, glyph);
  gfxTexture* turning = t.MakeTexture(64, 64, sprite);
  auto frame = [&](auto draw) {
    // Counters are cleared before each frame, so the second frame's numbers do not contain the
    // first's.
    d.ResetStats();
    EXPECT_TRUE(d.BeginScene());
    EXPECT_TRUE(d.Clear(GFX_CLEAR_TARGET, 0xFF204060u, 1.0f, 0));
    draw();
    EXPECT_TRUE(d.EndScene());
    return d.Stats();
  };

  // A page of text and a few flat panels: the calling thread alone.
  const gfxDeviceStats text = frame([&] {
    d.SetTexture(0, nullptr);
    for (int i = 0; i < 4; ++i) t.Quad(100.0f + 200 * i, 50, 260.0f + 200 * i, 90, 0x80102030u);
    d.SetTexture(0, glyphs);
    // Twelve rows of 100 glyphs cover 1200 * 128 = 153600 pixels. With the panels' 25600 that is
    // under a quarter of the 786432 on the screen.
    for (int i = 0; i < 1200; ++i) {
      const float x = float(i % 100 * 10), y = float(100 + i / 100 * 20);
      t.Quad(x, y, x + 8, y + 16, i % 2 ? 0xFFFFFFFFu : 0xFFFFD080u);
    }
  });
  EXPECT_EQ(text.workersWoken, 0);
  EXPECT_EQ(text.pooledJobs, 0);
  // 1204 quads were drawn, so the frame stayed on the calling thread although its draws were many.
  EXPECT_GT(text.drawCalls, 1200);

  // Turned, scaled and filtered sprites over the whole screen: the pool.
  const gfxDeviceStats turned = frame([&] {
    d.SetTexture(0, turning);
    d.SetSamplerState(0, gfxSamplerState::MagFilter, GFX_FILTER_LINEAR);
    d.SetSamplerState(0, gfxSamplerState::MinFilter, GFX_FILTER_LINEAR);
    for (int i = 0; i < 60; ++i) {
      // The corners lie 200 pixels from the centre, which makes a square of about 283 a side and
      // 80000 pixels. Sixty of them come to 4.8 million before clipping, some six times the
      // screen.
      const float cx = float(i * 97 % 1024), cy = float(i * 61 % 768), r = 200, a = 0.1f * i;
      gfxVertex v[4];
      for (int k = 0; k < 4; ++k) {
        // 1.5708 is a quarter turn, so the four corners form a square, turned by a further 0.1
        // from sprite to sprite.
        const float angle = a + 1.5708f * k;
        v[k] = {cx + r * std::cos(angle),
                cy + r * std::sin(angle),
                0.5f,
                0xFFFFFFFFu,
                float(k == 1 || k == 2),
                float(k >= 2)};
      }
      t.Quad(v);
    }
  });
  EXPECT_GT(turned.pooledJobs, 0);
  EXPECT_GT(turned.workersWoken, 0);
}
