#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "GfxTestDevice.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/TextureLoader.h"

TEST(SoftwareDevice, LossResetAndDefaultPoolRule) {
  GfxTestDevice t;
  gfxDevice& d = t.Device();
  gfxTexture* target =
      d.CreateTexture(8, 8, 1, GFX_USAGE_RENDERTARGET, gfxFormat::A8R8G8B8, gfxPool::Default);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(d.TestCooperativeLevel(), gfxCooperativeLevel::Ok);

  d.SimulateDeviceLoss();
  EXPECT_EQ(d.TestCooperativeLevel(), gfxCooperativeLevel::Lost);
  EXPECT_FALSE(d.Reset(d.PresentParameters()));
  EXPECT_FALSE(d.Present());
  d.SimulateDeviceRegain();
  EXPECT_EQ(d.TestCooperativeLevel(), gfxCooperativeLevel::NotReset);

  // A live default-pool resource blocks the reset; managed ones do not.
  EXPECT_FALSE(d.Reset(d.PresentParameters()));
  target->Release();
  gfxPresentParameters p = d.PresentParameters();
  p.backBufferWidth = 20;
  ASSERT_TRUE(d.Reset(p));
  EXPECT_EQ(d.TestCooperativeLevel(), gfxCooperativeLevel::Ok);
  EXPECT_EQ(d.GetBackBuffer()->Width(), 20);
  // A reset brings the device's own default states back.
  EXPECT_EQ(d.GetRenderState(gfxRenderState::AlphaBlendEnable), 0u);
  EXPECT_EQ(d.GetRenderState(gfxRenderState::CullMode), uint32_t(GFX_CULL_CCW));
}

TEST(SoftwareDevice, RenderTargetsAndClearFlags) {
  GfxTestDevice t;
  gfxDevice& d = t.Device();
  gfxTexture* target =
      d.CreateTexture(4, 4, 1, GFX_USAGE_RENDERTARGET, gfxFormat::A8R8G8B8, gfxPool::Default);
  gfxTexture* plain = t.MakeTexture(4, 4, std::vector<uint32_t>(16));
  EXPECT_FALSE(d.SetRenderTarget(0, plain->GetSurfaceLevel(0)));
  ASSERT_TRUE(d.SetRenderTarget(0, target->GetSurfaceLevel(0)));
  EXPECT_EQ(d.GetViewport().width, 4);
  t.SetScreenProjection(4, 4);
  ASSERT_TRUE(d.Clear(GFX_CLEAR_TARGET, 0xFF00FF00u, 1, 0));
  t.Quad(0, 0, 2, 2, 0xFFFF0000u);
  EXPECT_EQ(target->GetSurfaceLevel(0)->Pixels()[0], 0xFFFF0000u);
  EXPECT_EQ(target->GetSurfaceLevel(0)->Pixels()[15], 0xFF00FF00u);
  // Releasing the selected target returns drawing to the back buffer.
  target->Release();
  EXPECT_EQ(d.GetRenderTarget(0), d.GetBackBuffer());
}

// A fill left pending (large clears are written as draws reach their rows)
// is written before any read: pixels, a lock, or a fill that does not cover
// it; partly written rows are not written twice.
TEST(SoftwareDevice, PendingFillIsWrittenBeforeAnyRead) {
  gfxSurface s(nullptr, gfxPool::Default, gfxFormat::A8R8G8B8, 6, 5, GFX_USAGE_RENDERTARGET);
  const auto pixel = [&s](int x, int y) { return s.DrawPixels()[y * 6 + x]; };
  s.SetPendingFill(0xFF0000FFu, 1, 1, 5, 4);
  EXPECT_TRUE(s.RowsPending(0, 5));
  EXPECT_FALSE(s.RowsPending(4, 5));
  s.FillPendingRows(1, 2);
  EXPECT_EQ(pixel(1, 1), 0xFF0000FFu);
  EXPECT_EQ(pixel(0, 1), 0u);
  EXPECT_EQ(pixel(1, 2), 0u);
  s.DrawPixels()[1 * 6 + 2] = 0xFFFFFFFFu;  // drawn after its row was filled
  // A smaller fill writes the pending one first.
  s.SetPendingFill(0xFF00FF00u, 2, 2, 3, 3);
  EXPECT_EQ(pixel(4, 3), 0xFF0000FFu);
  EXPECT_EQ(pixel(2, 1), 0xFFFFFFFFu);
  gfxLockedRect r;
  ASSERT_TRUE(s.LockRect(&r, nullptr, GFX_LOCK_READONLY));
  EXPECT_FALSE(s.HasPendingFill());
  EXPECT_EQ(static_cast<const uint32_t*>(r.bits)[2 * 6 + 2], 0xFF00FF00u);
  EXPECT_EQ(static_cast<const uint32_t*>(r.bits)[2 * 6 + 3], 0xFF0000FFu);
  EXPECT_TRUE(s.UnlockRect());
  // A covering fill replaces the pending one; reading the pixels writes it.
  s.SetPendingFill(0xFF123456u, 2, 2, 3, 3);
  s.SetPendingFill(0xFF654321u, 0, 0, 6, 5);
  EXPECT_EQ(s.Pixels()[0], 0xFF654321u);
  EXPECT_EQ(s.Pixels()[29], 0xFF654321u);
  EXPECT_FALSE(s.HasPendingFill());
}

// Under a draw that overwrites a rectangle the pending fill is written only
// around it, within its own rectangle, and not again on rows already written.
TEST(SoftwareDevice, PendingFillOutsideACoveredRectangle) {
  gfxSurface s(nullptr, gfxPool::Default, gfxFormat::A8R8G8B8, 6, 5, GFX_USAGE_RENDERTARGET);
  constexpr uint32_t kFill = 0xFF0000FFu, kDrawn = 0xFFFFFFFFu;
  s.SetPendingFill(kFill, 1, 0, 6, 5);
  s.FillPendingRows(4, 5);
  s.DrawPixels()[4 * 6 + 3] = kDrawn;  // drawn after its row was filled
  s.FillPendingOutside({2, 1, 7, 3});  // reaches past the fill on the right
  EXPECT_FALSE(s.HasPendingFill());
  const char* expected[] = {".#####",  // '#' filled, '.' untouched, 'D' drawn
                            ".#....",  //
                            ".#....",  //
                            ".#####",  //
                            ".##D##"};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const char want = expected[y][x];
      EXPECT_EQ(s.DrawPixels()[y * 6 + x], want == '#'   ? kFill
                                           : want == 'D' ? kDrawn
                                                         : 0u)
          << x << "," << y;
    }
}

TEST(SoftwareDevice, LockWithPitchOnASubRectangle) {
  GfxTestDevice t;
  gfxTexture* tex = t.MakeTexture(6, 5, std::vector<uint32_t>(30, 0));
  gfxLockedRect r;
  const gfxRect rect{2, 1, 5, 4};
  ASSERT_TRUE(tex->LockRect(0, &r, &rect, 0));
  EXPECT_EQ(r.pitch, 6 * 4);
  EXPECT_FALSE(tex->LockRect(0, &r, &rect, 0));  // one lock at a time
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.bits) + y * r.pitch)[x] = 0xABu;
  EXPECT_TRUE(tex->UnlockRect(0));
  const uint32_t* p = tex->GetSurfaceLevel(0)->Pixels();
  int marked = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 4;
      EXPECT_EQ(p[y * 6 + x], inside ? 0xABu : 0u);
      marked += inside;
    }
  EXPECT_EQ(marked, 9);
  const gfxRect outside{4, 0, 7, 2};
  EXPECT_FALSE(tex->LockRect(0, &r, &outside, 0));
}

// A texture whose texels are all opaque is drawn as opaque; a change makes
// the device look at the texels again.
TEST(SoftwareDevice, OpaqueTexelsAreLookedAtAgainAfterAChange) {
  GfxTestDevice t(8, 8);
  gfxTexture* tex = t.MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
  EXPECT_TRUE(tex->AllOpaque());
  t.Device().SetTexture(0, tex);
  t.Fill(0xFF0000FFu);
  t.Quad(0, 0, 8, 8, 0xFFFFFFFFu);
  EXPECT_EQ(t.CountPixels(0xFF00FF00u), 64);
  gfxLockedRect r;
  ASSERT_TRUE(tex->LockRect(0, &r, nullptr, 0));
  static_cast<uint32_t*>(r.bits)[0] = 0x0000FF00u;  // the top left texel turns transparent
  EXPECT_TRUE(tex->UnlockRect(0));
  EXPECT_FALSE(tex->AllOpaque());
  t.Device().SetSamplerState(0, gfxSamplerState::MagFilter, GFX_FILTER_POINT);
  t.Fill(0xFF0000FFu);
  t.Quad(0, 0, 8, 8, 0xFFFFFFFFu);
  EXPECT_EQ(t.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(t.Pixel(7, 7), 0xFF00FF00u);
}

TEST(SoftwareDevice, DrawCallsAreCountedAndChecked) {
  GfxTestDevice t;
  gfxDevice& d = t.Device();
  d.ResetStats();
  t.Quad(0, 0, 4, 4, 0xFFFFFFFFu);
  EXPECT_EQ(d.Stats().drawCalls, 1);
  EXPECT_EQ(d.Stats().lastPrimitiveCount, 2);
  // Indices outside the declared vertex range are refused, not read.
  EXPECT_FALSE(d.DrawIndexedPrimitive(gfxPrimitiveType::TriangleList, 0, 0, 2, 0, 2));
  EXPECT_FALSE(d.DrawPrimitive(gfxPrimitiveType::TriangleList, 60, 2));
  EXPECT_EQ(d.Stats().drawCalls, 1);
}

TEST(SoftwareDevice, DisplayModesComeFromTheDesktop) {
  auto d3d = gfxDirect3D::Create();
  ASSERT_NE(d3d, nullptr);
  gfxDisplayMode desktop;
  ASSERT_TRUE(d3d->GetAdapterDisplayMode(&desktop));
  EXPECT_GT(desktop.width, 0);
  EXPECT_NE(desktop.format, gfxFormat::Unknown);
  const int count = d3d->GetAdapterModeCount(desktop.format);
  EXPECT_GT(count, 0);
  gfxDisplayMode mode;
  EXPECT_TRUE(d3d->EnumAdapterModes(desktop.format, 0, &mode));
  EXPECT_FALSE(d3d->EnumAdapterModes(desktop.format, count, &mode));

  gfxPresentParameters p;
  p.backBufferWidth = 64;
  p.backBufferHeight = 48;
  p.backBufferFormat = desktop.format;
  p.windowed = true;
  auto device = d3d->CreateDevice(nullptr, p);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->Present());  // headless: shows nothing, fails nothing
}

TEST(SoftwareDevice, TexturesFromImageBytesKeepDxtBlocksOnRequest) {
  GfxTestDevice t;
  // A 4x4 DXT1 file: colour 0 pure red, every index 0.
  std::vector<uint8_t> dds(128 + 8, 0);
  std::memcpy(dds.data(), "DDS ", 4);
  dds[4] = 124;
  dds[12] = 4;  // height
  dds[16] = 4;  // width
  dds[76] = 32;
  dds[80] = 0x4;
  std::memcpy(dds.data() + 84, "DXT1", 4);
  dds[128] = 0x00;
  dds[129] = 0xF8;
  gfxImageInfo info;
  gfxTexture* own = gfxCreateTextureFromMemory(&t.Device(), dds.data(), uint32_t(dds.size()), 1,
                                               gfxFormat::Unknown, gfxPool::Managed, &info);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Format(), gfxFormat::Dxt1);
  EXPECT_EQ(info.format, gfxFormat::Dxt1);
  EXPECT_EQ(own->SamplePixels()[5], 0xFFFF0000u);
  gfxTexture* decoded = gfxCreateTextureFromMemory(&t.Device(), dds.data(), uint32_t(dds.size()), 0,
                                                   gfxFormat::A8R8G8B8, gfxPool::Managed, &info);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->Format(), gfxFormat::A8R8G8B8);
  EXPECT_EQ(decoded->GetLevelCount(), 3);  // 4x4, 2x2, 1x1
  EXPECT_EQ(decoded->GetSurfaceLevel(2)->Pixels()[0], 0xFFFF0000u);
  EXPECT_EQ(gfxCreateTextureFromMemory(&t.Device(), dds.data(), 100, 1, gfxFormat::Unknown,
                                       gfxPool::Managed, &info),
            nullptr);
}

TEST(SoftwareDevice, PresentsIntoAnSdlWindow) {
  auto d3d = gfxDirect3D::Create();
  ASSERT_NE(d3d, nullptr);
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 100, 50, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  {
    gfxPresentParameters p;
    p.backBufferWidth = 64;
    p.backBufferHeight = 48;
    p.backBufferFormat = gfxFormat::X8R8G8B8;
    p.windowed = true;
    p.deviceWindow = window;
    auto device = d3d->CreateDevice(window, p);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->Present());
    EXPECT_TRUE(device->Present());
    EXPECT_EQ(device->Stats().presents, 2);
  }
  SDL_DestroyWindow(window);
}
