// The device's draws wait in a queue until their pixels are needed: whatever
// reads the target, writes or releases a texture a waiting draw reads, clears
// or switches target sees them drawn, in order, with the texels they had.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "GfxTestDevice.h"
#include "platform/gfx/Texture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

void Write(gfxTexture* texture, uint32_t colour) {
  gfxLockedRect r;
  ASSERT_TRUE(texture->LockRect(0, &r, nullptr, 0));
  const int n = texture->Width() * texture->Height();
  for (int i = 0; i < n; ++i) static_cast<uint32_t*>(r.bits)[i] = colour;
  EXPECT_TRUE(texture->UnlockRect(0));
}

}  // namespace

TEST(SoftwareDeviceQueue, WaitingDrawsLandBeforeTheirPixelsOrTexelsAreTouched) {
  struct Case {
    const char* name;
    // Draws the left half (with the texture bound), does something, then the
    // right half; returns the colours expected there.
    std::function<std::pair<uint32_t, uint32_t>(GfxTestDevice&, gfxTexture*)> run;
  };
  const Case cases[] = {
      {"texture written between the draws",
       [](GfxTestDevice& t, gfxTexture* tex) {
         t.Quad(0, 0, 8, 16, 0xFFFFFFFFu);
         Write(tex, kGreen);
         t.Quad(8, 0, 16, 16, 0xFFFFFFFFu);
         return std::pair{kRed, kGreen};
       }},
      {"texture released after the first draw",
       [](GfxTestDevice& t, gfxTexture* tex) {
         const int live = t.Device().LiveResources(gfxPool::Managed);
         t.Quad(0, 0, 8, 16, 0xFFFFFFFFu);
         tex->Release();
         EXPECT_EQ(t.Device().LiveResources(gfxPool::Managed), live - 1);
         t.Quad(8, 0, 16, 16, kBlue);  // unbound by the release: the colour alone
         return std::pair{kRed, kBlue};
       }},
      {"target cleared between the draws",
       [](GfxTestDevice& t, gfxTexture*) {
         t.Quad(0, 0, 16, 16, 0xFFFFFFFFu);
         gfxViewport right{8, 0, 8, 16, 0, 1};
         t.Device().SetViewport(right);
         EXPECT_TRUE(t.Device().Clear(GFX_CLEAR_TARGET, kBlue, 1, 0));
         t.Device().SetViewport(gfxViewport{0, 0, 16, 16, 0, 1});
         return std::pair{kRed, kBlue};
       }},
      {"target locked between the draws",
       [](GfxTestDevice& t, gfxTexture*) {
         t.Quad(0, 0, 8, 16, 0xFFFFFFFFu);
         gfxLockedRect r;
         EXPECT_TRUE(t.Device().GetBackBuffer()->LockRect(&r, nullptr, GFX_LOCK_READONLY));
         EXPECT_EQ(static_cast<const uint32_t*>(r.bits)[3 * 16 + 2], kRed);
         EXPECT_TRUE(t.Device().GetBackBuffer()->UnlockRect());
         t.Device().SetTexture(0, nullptr);
         t.Quad(8, 0, 16, 16, kGreen);
         return std::pair{kRed, kGreen};
       }},
      {"a render target drawn, then drawn from",
       [](GfxTestDevice& t, gfxTexture* tex) {
         gfxDevice& d = t.Device();
         gfxTexture* rt = d.CreateTexture(4, 4, 1, GFX_USAGE_RENDERTARGET, gfxFormat::A8R8G8B8,
                                          gfxPool::Default);
         EXPECT_TRUE(d.SetRenderTarget(0, rt->GetSurfaceLevel(0)));
         t.SetScreenProjection(4, 4);
         d.SetTexture(0, tex);
         t.Quad(0, 0, 4, 4, 0xFFFFFFFFu);
         d.SetTexture(0, nullptr);
         t.Quad(2, 0, 4, 4, kGreen);
         EXPECT_TRUE(d.SetRenderTarget(0, d.GetBackBuffer()));
         t.SetScreenProjection(16, 16);
         d.SetTexture(0, rt);
         d.SetSamplerState(0, gfxSamplerState::MagFilter, GFX_FILTER_POINT);
         t.Quad(0, 0, 16, 16, 0xFFFFFFFFu);
         d.SetTexture(0, nullptr);
         rt->Release();
         return std::pair{kRed, kGreen};
       }},
  };
  for (const int threads : {1, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      GfxTestDevice t(16, 16, false, threads);
      t.Fill(0xFF000000u);
      gfxTexture* tex = t.MakeTexture(2, 2, std::vector<uint32_t>(4, kRed));
      t.Device().SetTexture(0, tex);
      const auto [left, right] = c.run(t, tex);
      EXPECT_EQ(t.Pixel(2, 3), left);
      EXPECT_EQ(t.Pixel(13, 12), right);
    }
  }
}

TEST(SoftwareDeviceQueue, DepthIsWrittenBeforeItIsRead) {
  GfxTestDevice t(16, 16, true);
  gfxDevice& d = t.Device();
  t.Fill(0xFF000000u);
  d.SetRenderState(gfxRenderState::ZEnable, 1);
  d.SetRenderState(gfxRenderState::ZWriteEnable, 1);
  t.Quad(0, 0, 16, 16, kRed, 0.25f);
  EXPECT_EQ(d.GetDepthStencilSurface()->DepthValues()[5 * 16 + 5], uint16_t(0.25f * 65535 + 0.5f));
  // A clear of the depth buffer comes after the draws before it.
  t.Quad(0, 0, 16, 16, kGreen, 0.5f);  // behind: not drawn
  EXPECT_TRUE(d.Clear(GFX_CLEAR_ZBUFFER, 0, 1.0f, 0));
  t.Quad(0, 0, 16, 16, kBlue, 0.5f);
  EXPECT_EQ(t.Pixel(5, 5), kBlue);
}

// A loader thread may release a texture whose draw still waits; the texels
// stay until the draw is drawn.
TEST(SoftwareDeviceQueueThread, TextureReleasedOnAnotherThreadWhileItsDrawWaits) {
  GfxTestDevice t(16, 16);
  t.Fill(0xFF000000u);
  for (int i = 0; i < 20; ++i) {
    const uint32_t colour = i % 2 ? kRed : kGreen;
    gfxTexture* tex = t.MakeTexture(2, 2, std::vector<uint32_t>(4, colour));
    t.Device().SetTexture(0, tex);
    t.Quad(0, 0, 16, 16, 0xFFFFFFFFu);
    t.Device().SetTexture(0, nullptr);
    std::thread([tex] { tex->Release(); }).join();
    EXPECT_EQ(t.Pixel(7, 7), colour);
  }
}

// A clear is left unwritten only where the first draw after it overwrites it
// whole; wherever that draw leaves a pixel or blends, the clear's colour is
// there, on small targets (cleared before the draws) and large ones (cleared
// band by band), on one thread and in bands.
TEST(SoftwareDeviceQueue, AClearIsLeftOutOnlyUnderADrawThatOverwritesIt) {
  struct Case {
    const char* name;
    int shortRight, shortBottom;  // pixels the first draw leaves at the edges
    uint32_t colour;
    uint32_t expectedEdge;  // at the last pixel
    bool faded = false;     // after a draw of nothing (a layer faded out)
  };
  const Case cases[] = {
      {"covered whole", 0, 0, 0xFFFFFFFFu, kRed},
      {"all but the last column", 1, 0, 0xFFFFFFFFu, kBlue},
      {"all but the last row", 0, 1, 0xFFFFFFFFu, kBlue},
      {"covered whole, translucent", 0, 0, 0x80FFFFFFu, 0},
      {"covered whole after a faded layer", 0, 0, 0xFFFFFFFFu, kRed, true},
      {"all but the last row after a faded layer", 0, 1, 0xFFFFFFFFu, kBlue, true},
  };
  for (const int size : {16, 1100}) {
    for (const int threads : {1, 3}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.name << ", " << size << " pixels, " << threads << " threads");
        GfxTestDevice t(size, size, false, threads);
        t.Fill(kGreen);
        gfxTexture* tex = t.MakeTexture(2, 2, std::vector<uint32_t>(4, kRed));
        gfxDevice& d = t.Device();
        ASSERT_TRUE(d.Clear(GFX_CLEAR_TARGET, kBlue, 1, 0));
        d.SetTexture(0, tex);
        if (c.faded) t.Quad(0, 0, float(size), float(size), 0x00FFFFFFu);
        t.Quad(0, 0, float(size - c.shortRight), float(size - c.shortBottom), c.colour);
        d.SetTexture(0, nullptr);
        t.Quad(0, 0, 1, 1, kGreen);  // a later draw over the first pixel alone
        const uint32_t edge = t.Pixel(size - 1, size - 1);
        if (c.expectedEdge) {
          EXPECT_EQ(edge, c.expectedEdge);
        } else {  // red blended over blue
          EXPECT_NE(edge, kRed);
          EXPECT_NE(edge, kBlue);
        }
        EXPECT_EQ(t.Pixel(0, 0), kGreen);
        EXPECT_EQ(t.Pixel(size / 2, size / 2), c.expectedEdge == 0 ? edge : kRed);
      }
    }
  }
}
