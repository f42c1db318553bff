/*
 * Runs the engine's graphics on a headless device and checks real pixels as well as device
 * counters. Most drawing tests take one path: begin a scene, clear, draw primitives that are
 * gathered into batches, end the scene, then read the back buffer or a target's surface. Draw call
 * counts tell when a pending batch went out, and live resource counts tell what was released.
 * Other tests cover the texture cache and its use counts, locks on plain and compressed textures,
 * clipping, device loss and restore, the splash and screenshots. Pictures are served from memory
 * by name.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GfxTestEngine.h"
#include "engine/SplashImage.h"
#include "platform/image/Image.h"
#include "support/DxtFixture.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"

namespace {

// How many pixels of the surface hold the value; the mask picks the channels.
int CountPixels(const gfxSurface* s, uint32_t value, uint32_t mask = 0xFFFFFFFFu) {
  // The value may have no bits outside the mask, or nothing can match. Rows are taken to lie
  // exactly one width apart.
  int n = 0;
  for (int i = 0; i < s->Width() * s->Height(); ++i) n += (s->Pixels()[i] & mask) == value;
  return n;
}

// A texture of the given texels, written through the lock.
engTextureHandle MakeTexture(Engine_Impl& e, int width, int height,
                             const std::vector<uint32_t>& texels) {
  // The caller owns the new texture and gives it back with Texture_Free.
  engTextureHandle t = e.Texture_Create(width, height);
  int pitch = 0;
  uint32_t* p = e.Texture_Lock(&t, false, 0, 0, 0, 0, &pitch);
  // The pitch counts pixels, not bytes, and may be larger than the width: with width 2 and pitch
  // 4, texel 3 goes to 3 / 2 * 4 + 3 % 2 = 5.
  for (int i = 0; i < width * height; ++i) p[i / width * pitch + i % width] = texels[size_t(i)];
  e.Texture_Unlock(&t);
  return t;
}

class EngineGfx : public ::testing::Test {
 protected:
  // Start without arguments gives a 64 x 48 screen, which the whole-screen loop and the screenshot
  // test rely on. The pictures are looked up by name at load time, so entering them after the
  // start is early enough.
  void SetUp() override {
    ASSERT_TRUE(engine.Start()) << engine.System_GetErrorText();
    engine.files["a.png"] = MakeTestPng(4, 4, 0xFFFF0000u);
    engine.files["b.png"] = MakeTestPng(4, 4, 0xFF0000FFu);
  }
  GfxTestEngine engine;
};

}  // namespace

TEST(EngineGfxStartup, ModeSearchAndBitDepth) {
  // The headless desktop offers its own size only.
  gfxDisplayMode desktop;
  {
    // The inner scope lets go of this Direct3D object before the first engine is started.
    auto d3d = gfxDirect3D::Create();
    ASSERT_TRUE(d3d && d3d->GetAdapterDisplayMode(&desktop));
  }
  {
    GfxTestEngine e;
    EXPECT_TRUE(e.Start(desktop.width, desktop.height, false));
    EXPECT_EQ(e.m_System.bpp, 32);
  }
  {
    GfxTestEngine e;
    EXPECT_FALSE(e.Start(desktop.width - 10, desktop.height, false));
    EXPECT_STREQ(e.System_GetErrorText(), "Can't find appropriate full screen video mode");
  }
  {
    GfxTestEngine e;
    // With true as the third argument the missing full screen mode does not stop the start, but
    // the search still runs and leaves its message behind.
    EXPECT_TRUE(e.Start(desktop.width - 10, desktop.height, true));
    EXPECT_STREQ(e.System_GetErrorText(), "Can't find appropriate full screen video mode");
  }
  {
    GfxTestEngine e;
    e.m_System.bpp = 16;  // a 32-bit desktop has no 16-bit mode
    EXPECT_FALSE(e.Start(desktop.width, desktop.height, false));
  }
}

TEST_F(EngineGfx, SceneBracketAndProjection) {
  engQuadPrim quad = MakeQuad(0, 0, 2, 2, engTextureHandle());
  engine.Gfx_DrawQuad(&quad);  // no scene: nothing pending
  EXPECT_EQ(engine.m_Graphics.primCount, 0);
  int capacity = -1;
  // Outside a scene there is no batch to fill, so the caller gets null and has to check for it.
  EXPECT_EQ(engine.Gfx_StartBatch(ENG_PRIM_QUADS, engTextureHandle(), BLEND_DEFAULT, &capacity),
            nullptr);

  ASSERT_TRUE(engine.Gfx_BeginScene());
  EXPECT_FALSE(engine.Gfx_BeginScene());
  EXPECT_STREQ(engine.System_GetErrorText(), "Gfx_BeginScene: Scene is already being rendered");
  engine.Gfx_Clear(0xFF000000u);
  engine.Gfx_DrawQuad(&quad);
  engine.Gfx_EndScene();
  EXPECT_EQ(engine.Device().Stats().presents, 1);
  // A quad from 0 to 2 covers pixels 0 and 1 each way; its right and bottom edges stay outside, so
  // pixel 2 keeps the clear colour.
  EXPECT_EQ(engine.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(engine.Pixel(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(engine.Pixel(2, 1), 0xFF000000u);
  EXPECT_EQ(engine.Pixel(1, 2), 0xFF000000u);

  // The view transform shifts the next quads; vertical scale 0 resets it.
  ASSERT_TRUE(engine.Gfx_BeginScene());
  engine.Gfx_Clear(0xFF000000u);
  engine.Gfx_SetTransform(0, 0, 10, 5, 0, 1, 1);
  engine.Gfx_DrawQuad(&quad);
  // The first quad must still come out at 10,5, so a new transform may not move what was drawn
  // before it. The shift, angle and horizontal scale given here would displace the second quad,
  // but the vertical scale of 0 makes them count for nothing and it lands at 0,0.
  engine.Gfx_SetTransform(3, 4, 10, 5, 1.0f, 2, 0);
  engine.Gfx_DrawQuad(&quad);
  engine.Gfx_EndScene();
  EXPECT_EQ(engine.Pixel(10, 5), 0xFFFFFFFFu);
  EXPECT_EQ(engine.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(engine.Pixel(5, 5), 0xFF000000u);
}

TEST_F(EngineGfx, ASceneTheDeviceRefusesIsNotBegun) {
  ASSERT_TRUE(engine.Device().BeginScene());  // opened behind the engine's back
  // The device's scene is already open, so its own begin fails. The engine must not count itself
  // as inside a scene after that, or the begin further down would be refused as well.
  EXPECT_FALSE(engine.Gfx_BeginScene());
  EXPECT_STREQ(engine.System_GetErrorText(), "Gfx_BeginScene: Can't begin the device's scene");
  ASSERT_TRUE(engine.Device().EndScene());
  ASSERT_TRUE(engine.Gfx_BeginScene());
  engine.Gfx_EndScene();
}

TEST_F(EngineGfx, TransformRotatesScalesAndShiftsAboutItsCentre) {
  // A red bar right of the centre (32, 24) with a blue tip above its far end:
  // no rotation or mirror of it looks like another, so the whole screen shows
  // where every part went.
  constexpr float cx = 32, cy = 24;
  constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;
  const engQuadPrim bar = MakeQuad(cx, cy, cx + 12, cy + 4, engTextureHandle(), kRed);
  const engQuadPrim tip = MakeQuad(cx + 12, cy - 4, cx + 16, cy, engTextureHandle(), kBlue);
  struct Rect {
    int x0, y0, x1, y1;  // right and bottom outside
    bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  };
  struct Case {
    const char* what;
    float rotation, hscale, vscale, dx, dy;
    Rect red, blue;
  };
  // Measured from the centre, the quarter turn maps (x, y) to (y, -x). The red bar, 0 to 12 by 0
  // to 4, becomes 0 to 4 by -12 to 0, which is 32 to 36 by 12 to 24 on the screen. For the half
  // turn the bar is first scaled to 24 x 2 and then lands on 8 to 32 by 22 to 24.
  const Case cases[] = {
      // A positive angle turns counter-clockwise on the screen (y down).
      {"quarter turn", 1.5707964f, 1, 1, 0, 0, {32, 12, 36, 24}, {28, 8, 32, 12}},
      {"quarter turn back, then shifted", -1.5707964f, 1, 1, -10, 2, {18, 26, 22, 38},
       {22, 38, 26, 42}},
      // Scaling comes before the turn.
      {"half turn of a scaled shape", 3.14159265f, 2, 0.5f, 0, 0, {8, 22, 32, 24}, {0, 24, 8, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(engine.Gfx_BeginScene());
    engine.Gfx_Clear(kBlack);
    // The arguments are the centre, the shift, the angle in radians and the two scales. The shift
    // is added after the turn and is not rotated: -10,2 moves the second case's bar from 28,24 to
    // 18,26.
    engine.Gfx_SetTransform(cx, cy, c.dx, c.dy, c.rotation, c.hscale, c.vscale);
    engine.Gfx_DrawQuad(&bar);
    engine.Gfx_DrawQuad(&tip);
    engine.Gfx_EndScene();
    // Wrong pixels are all counted but only the first three are printed: the increment sits behind
    // &&, so it runs on a mismatch only.
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint32_t expected = c.red.Holds(x, y) ? kRed : c.blue.Holds(x, y) ? kBlue : kBlack;
        if (engine.Pixel(x, y) != expected && ++wrong <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " is " << engine.Pixel(x, y)
                        << ", expected " << expected;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(EngineGfx, BatchFlushRules) {
  engTextureHandle a = engine.Texture_Load("a.png");
  engTextureHandle b = engine.Texture_Load("b.png");
  gfxDevice& d = engine.Device();
  engQuadPrim qa = MakeQuad(0, 0, 1, 1, a), qb = MakeQuad(0, 0, 1, 1, b);

  ASSERT_TRUE(engine.Gfx_BeginScene());
  d.ResetStats();
  // A quad takes four vertices and is drawn as two triangles. So 1000 quads fill the buffer of
  // 4000 vertices and go out as 2000 primitives, while the last quad waits for the end of the
  // scene.
  for (int i = 0; i < 1001; ++i) engine.Gfx_DrawQuad(&qa);
  EXPECT_EQ(d.Stats().drawCalls, 1);  // the full buffer went out
  EXPECT_EQ(d.Stats().lastPrimitiveCount, 2000);
  engine.Gfx_EndScene();
  EXPECT_EQ(d.Stats().drawCalls, 2);
  EXPECT_EQ(d.Stats().lastPrimitiveCount, 2);

  ASSERT_TRUE(engine.Gfx_BeginScene());
  d.ResetStats();
  // The textures alternate a, b, a, b: three changes flush three times, and the end of the scene
  // flushes the last quad.
  for (int i = 0; i < 4; ++i) engine.Gfx_DrawQuad(i % 2 ? &qb : &qa);
  engine.Gfx_EndScene();
  EXPECT_EQ(d.Stats().drawCalls, 4);

  // A blend change flushes; a line after textured quads flushes, unbinds the
  // texture and goes back to blend mode 2.
  ASSERT_TRUE(engine.Gfx_BeginScene());
  d.ResetStats();
  engQuadPrim additive = MakeQuad(0, 0, 1, 1, a, 0xFFFFFFFFu, BLEND_COLORADD);
  engine.Gfx_DrawQuad(&qa);
  engine.Gfx_DrawQuad(&additive);
  // The plain quad went out before the states changed. The additive one is still pending, and the
  // states read next are those it will be drawn with.
  EXPECT_EQ(d.Stats().drawCalls, 1);
  EXPECT_EQ(d.GetTextureStageState(0, gfxStageState::ColorOp), uint32_t(GFX_TOP_ADD));
  EXPECT_EQ(d.GetRenderState(gfxRenderState::DestBlend), uint32_t(GFX_BLEND_ONE));
  engine.Gfx_DrawLine(0, 0, 5, 5);
  EXPECT_EQ(d.Stats().drawCalls, 2);
  EXPECT_EQ(d.GetTexture(0), nullptr);
  EXPECT_EQ(engine.m_Graphics.blendMode, BLEND_DEFAULT);
  EXPECT_EQ(d.GetRenderState(gfxRenderState::DestBlend), uint32_t(GFX_BLEND_INVSRCALPHA));
  // One line is pending already, so these make 2001 lines of two vertices, which overrun the 4000
  // vertices once and leave one line over. The triangle below pushes that line out as draw 4 and
  // goes out itself at the end of the scene as draw 5.
  for (int i = 0; i < 2000; ++i) engine.Gfx_DrawLine(0, 0, 5, 5);
  EXPECT_EQ(d.Stats().drawCalls, 3);  // 2000 lines fill the buffer
  engTrianglePrim tri;
  tri.tex = a;
  engine.Gfx_DrawTriangle(&tri);
  EXPECT_EQ(d.Stats().drawCalls, 4);
  engine.Gfx_EndScene();
  EXPECT_EQ(d.Stats().drawCalls, 5);

  // A caller-filled batch: capacity by type, drawn at the next flush.
  ASSERT_TRUE(engine.Gfx_BeginScene());
  d.ResetStats();
  int capacity = 0;
  // The same 4000 vertices hold 4000 / 3 = 1333 whole triples; the one vertex left over is not
  // offered.
  engVtx* v = engine.Gfx_StartBatch(ENG_PRIM_TRIPLES, b, BLEND_DEFAULT | BLEND_ZWRITE, &capacity);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(capacity, 1333);
  EXPECT_EQ(d.GetRenderState(gfxRenderState::ZWriteEnable), 1u);
  for (int i = 0; i < 6; ++i) v[i] = {float(i), 0, 0.5f, 0xFFFFFFFFu, 0, 0};
  // The count is in primitives, not vertices: the six vertices make two triples.
  engine.Gfx_FinishBatch(2);
  // A type of 0 is refused with null. The finished batch must be neither lost nor drawn twice by
  // that, so the count below stays at 1.
  EXPECT_EQ(engine.Gfx_StartBatch(0, b, BLEND_DEFAULT, &capacity), nullptr);
  engine.Gfx_EndScene();
  EXPECT_EQ(d.Stats().drawCalls, 1);
  EXPECT_EQ(d.Stats().lastPrimitiveCount, 2);
  engine.Texture_Free(a);
  engine.Texture_Free(b);
}

TEST_F(EngineGfx, BlendModeTableOnAnEightByEightTarget) {
  // Texel 0x80C08040 with the colour 0xFF808080 over 0xFF204060. Multiply:
  // source 0x80604020; add: 0x80FFFFC0 (saturated). Alpha blend mixes 128/255
  // of the source with 127/255 of the target, additive adds 128/255 of it.
  const uint32_t expected[4] = {0xFF506070u, 0xFFA0C0C0u, 0xBF404040u, 0xBF90A090u};
  engTextureHandle tex = MakeTexture(engine, 1, 1, {0x80C08040u});
  engRenderTarget* target = engine.Target_Create(8, 8, false, false);
  ASSERT_NE(target, nullptr);
  const gfxSurface* pixels = target->texture.Texture()->GetSurfaceLevel(0);
  for (int mode = 0; mode < 8; ++mode) {
    ASSERT_TRUE(engine.Gfx_BeginScene(target));
    engine.Gfx_Clear(0xFF204060u);
    const engQuadPrim q = MakeQuad(0, 0, 8, 8, tex, 0xFF808080u, mode);
    engine.Gfx_DrawQuad(&q);
    engine.Gfx_EndScene();
    // Modes 4 to 7 add only the depth bit, which must not change colours, so the mask leads them
    // to the same four values. All 8 x 8 pixels have to match.
    EXPECT_EQ(CountPixels(pixels, expected[mode & 3]), 64)
        << "mode " << mode << std::hex << " got " << pixels->Pixels()[0];
  }
  engine.Target_Free(target);
  engine.Texture_Free(tex);
}

TEST(EngineGfxDepth, BlendBitFourWritesDepth) {
  // A textured quad near the viewer, then an opaque red one behind it: the red
  // one shows only where the first left no depth. Transparent texels never
  // write depth.
  GfxTestEngine e;
  e.m_System.zBuffer = true;
  ASSERT_TRUE(e.Start(8, 8));
  engTextureHandle tex = MakeTexture(e, 2, 1, {0x00FFFFFFu, 0x80FFFFFFu});
  // Point sampling keeps the two texels apart: columns 0 to 3 are fully transparent, 4 to 7 half
  // opaque. Bilinear filtering would mix the alpha around the seam, and the exact count of 32
  // below would no longer hold.
  e.System_SetStateBool(STATE_TEXTURE_FILTER, false);
  const gfxSurface* screen = e.Device().GetBackBuffer();
  for (int mode = 0; mode < 8; ++mode) {
    ASSERT_TRUE(e.Gfx_BeginScene());
    e.Gfx_Clear(0xFF000000u);
    engQuadPrim nearQuad = MakeQuad(0, 0, 8, 8, tex, 0xFFFFFFFFu, mode);
    engQuadPrim farQuad = MakeQuad(0, 0, 8, 8, engTextureHandle(), 0xFFFF0000u);
    for (engVtx& v : nearQuad.v) v.z = 0.2f;
    for (engVtx& v : farQuad.v) v.z = 0.6f;
    e.Gfx_DrawQuad(&nearQuad);
    e.Gfx_DrawQuad(&farQuad);
    e.Gfx_EndScene();
    SCOPED_TRACE(mode);
    EXPECT_EQ(e.Pixel(1, 3) & 0xFFFFFFu, 0xFF0000u);  // transparent half
    // With the depth bit the right half, 4 columns by 8 rows, hides the red quad behind it and 32
    // red pixels remain; without it red covers all 64. Alpha is masked off, as only the colour
    // matters here.
    EXPECT_EQ((e.Pixel(6, 3) & 0xFFFFFFu) == 0xFF0000u, !(mode & BLEND_ZWRITE));
    EXPECT_EQ(CountPixels(screen, 0xFF0000u, 0xFFFFFFu), mode & BLEND_ZWRITE ? 32 : 64);
  }
  e.Texture_Free(tex);
}

TEST(EngineGfxFilter, TextureFilterStatePicksPointOrBilinear) {
  // Two texels, red and blue, stretched over eight pixels: the centres of
  // pixels 2 to 5 fall at texel positions 0.125, 0.375, 0.625 and 0.875.
  // The outer pixels depend on the addressing mode, which the engine leaves at
  // the device's default.
  GfxTestEngine e;
  ASSERT_TRUE(e.Start(8, 8));
  engTextureHandle tex = MakeTexture(e, 2, 1, {0xFFFF0000u, 0xFF0000FFu});
  // The share of blue in eighths for each column. Column 3 has 3 / 8: 3 * 255 / 8 is 95 blue,
  // which leaves 160 red, and a difference of 1 is let through for rounding. Only entries 2 to 5
  // are read, since point sampling simply gives four whole columns to each texel.
  const int blueEighths[8] = {0, 0, 1, 3, 5, 7, 8, 8};
  for (const bool bilinear : {false, true}) {
    SCOPED_TRACE(bilinear ? "bilinear" : "point");
    e.System_SetStateBool(STATE_TEXTURE_FILTER, bilinear);
    ASSERT_TRUE(e.Gfx_BeginScene());
    const engQuadPrim q = MakeQuad(0, 0, 8, 8, tex);
    e.Gfx_DrawQuad(&q);
    e.Gfx_EndScene();
    for (int x = bilinear ? 2 : 0; x < (bilinear ? 6 : 8); ++x) {
      const uint32_t p = e.Pixel(x, 4);
      const int blue = bilinear ? blueEighths[x] * 255 / 8 : (x < 4 ? 0 : 255);
      EXPECT_EQ(p >> 24, 0xFFu) << x;
      EXPECT_EQ((p >> 8) & 0xFF, 0u) << x;
      EXPECT_NEAR(int(p & 0xFF), blue, 1) << x;
      EXPECT_NEAR(int((p >> 16) & 0xFF), 255 - blue, 1) << x;
    }
  }
  e.Texture_Free(tex);
}

TEST_F(EngineGfx, ClippingViewports) {
  // The expected rectangles need an 800 x 600 screen, so this test starts an engine of its own
  // instead of using the fixture's.
  GfxTestEngine e;
  ASSERT_TRUE(e.Start(800, 600));
  struct Case {
    int x, y, w, h;
    gfxViewport expected;
  };
  // Zero width and height mean the whole screen. A start off the screen costs size: 100 wide from
  // -10 leaves 90. The last case has to come out as 800 - 10 = 790 by 600 - 20 = 580 although 10 +
  // INT_MAX does not fit into an int.
  const Case cases[] = {{0, 0, 0, 0, {0, 0, 800, 600}},
                        {-10, -10, 100, 100, {0, 0, 90, 90}},
                        {700, 500, 200, 200, {700, 500, 100, 100}},
                        {10, 20, 30, 40, {10, 20, 30, 40}},
                        {10, 20, INT_MAX, INT_MAX, {10, 20, 790, 580}}};
  for (const Case& c : cases) {
    e.Gfx_SetClipping(c.x, c.y, c.w, c.h);
    const gfxViewport& v = e.Device().GetViewport();
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.width, c.expected.width);
    EXPECT_EQ(v.height, c.expected.height);
  }
  // Screen coordinates stay put inside a clip rectangle.
  ASSERT_TRUE(e.Gfx_BeginScene());
  // The clip of the last case is still set, and clearing obeys the clip, so the whole screen is
  // selected before the background is laid down.
  e.Gfx_SetClipping(0, 0, 0, 0);
  e.Gfx_Clear(0xFF000000u);
  e.Gfx_SetClipping(100, 50, 20, 20);
  // The quad, 90 to 130 by 40 to 80, sticks out of the clip on all sides. The edge pixels checked
  // below therefore depend on the clip alone, 100 to 120 by 50 to 70.
  engQuadPrim q = MakeQuad(90, 40, 130, 80, engTextureHandle());
  e.Gfx_DrawQuad(&q);
  e.Gfx_EndScene();
  EXPECT_EQ(e.Pixel(100, 50), 0xFFFFFFFFu);
  EXPECT_EQ(e.Pixel(119, 69), 0xFFFFFFFFu);
  EXPECT_EQ(e.Pixel(99, 50), 0xFF000000u);
  EXPECT_EQ(e.Pixel(120, 69), 0xFF000000u);
}

TEST(EngineGfxClipping, EmptyClipRectanglesDrawNothing) {
  GfxTestEngine e;
  ASSERT_TRUE(e.Start(80, 60));
  struct Case {
    int x, y, w, h;
  };
  // Wholly right of, below, left of and above the screen, empty after
  // clamping, or of a negative size.
  const Case cases[] = {{90, 10, 20, 20},  {10, 70, 20, 20}, {-50, 10, 20, 20},
                        {10, -50, 20, 20}, {80, 0, 10, 10},  {0, 60, 10, 10},
                        {10, 10, -5, 20},  {10, 10, 20, -5}, {-5, 10, 3, 20}};
  // Larger than the screen on every side, so a clip that let anything through would show.
  const engQuadPrim q = MakeQuad(-10, -10, 100, 100, engTextureHandle());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    ASSERT_TRUE(e.Gfx_BeginScene());
    e.Gfx_SetClipping(0, 0, 0, 0);
    e.Gfx_Clear(0xFF000000u);
    // Read after the black clear, so that the comparison covers only what happens under the empty
    // clip.
    const int draws = e.Device().Stats().drawCalls;
    e.Gfx_SetClipping(c.x, c.y, c.w, c.h);
    e.Gfx_Clear(0xFFFFFFFFu);
    e.Gfx_DrawQuad(&q);
    int capacity = 0;
    // Null and a buffer are both accepted here. If a buffer is given, the batch is filled and
    // finished like any other and still must not reach the device.
    if (engVtx* v =
            e.Gfx_StartBatch(ENG_PRIM_QUADS, engTextureHandle(), BLEND_DEFAULT, &capacity)) {
      std::memcpy(v, q.v, sizeof q.v);
      e.Gfx_FinishBatch(1);
    }
    e.Gfx_EndScene();
    // The engine itself keeps the primitives from the device.
    EXPECT_EQ(e.Device().Stats().drawCalls, draws);
    EXPECT_EQ(CountPixels(e.Device().GetBackBuffer(), 0xFF000000u), 80 * 60);
  }
  // A whole-screen clip draws again.
  ASSERT_TRUE(e.Gfx_BeginScene());
  e.Gfx_SetClipping(90, 10, 20, 20);
  // The default arguments stand for the whole screen and must also lift the empty clip set just
  // before.
  e.Gfx_SetClipping();
  e.Gfx_DrawQuad(&q);
  e.Gfx_EndScene();
  EXPECT_EQ(CountPixels(e.Device().GetBackBuffer(), 0xFFFFFFFFu), 80 * 60);

  // On a render target the target's own size bounds the rectangle; selecting
  // the target ends an empty clip, as the viewport becomes the whole target.
  engRenderTarget* target = e.Target_Create(16, 16, false, false);
  ASSERT_TRUE(e.Gfx_BeginScene());
  e.Gfx_SetClipping(90, 10, 20, 20);
  e.Gfx_EndScene();
  ASSERT_TRUE(e.Gfx_BeginScene(target));
  // This quad is drawn while the whole target is open and has to fill all 16 x 16 pixels. It must
  // go out before the next call shrinks the viewport to 16 - 10 = 6 by 16 - 12 = 4, or the count
  // at the end would fall short.
  e.Gfx_DrawQuad(&q);
  e.Gfx_SetClipping(10, 12, 20, 20);
  const gfxViewport& v = e.Device().GetViewport();
  EXPECT_EQ(v.x, 10);
  EXPECT_EQ(v.y, 12);
  EXPECT_EQ(v.width, 6);
  EXPECT_EQ(v.height, 4);
  e.Gfx_EndScene();
  engTextureHandle drawn = e.Target_GetTexture(target);
  EXPECT_EQ(CountPixels(drawn.Texture()->GetSurfaceLevel(0), 0xFFFFFFFFu), 16 * 16);
  e.Target_Free(target);
}

TEST_F(EngineGfx, TextureCacheSharesByNameAndCountsUses) {
  engTextureHandle first = engine.Texture_Load("a.png");
  engTextureHandle second = engine.Texture_Load("a.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.Texture(), second.Texture());
  EXPECT_EQ(engine.loads.load(), 1);
  EXPECT_EQ(engine.frees, 1);      // the file bytes went back
  EXPECT_EQ(first.UseCount(), 3);  // cache + two callers
  // This gives back one load rather than the texture: the cache entry goes with the second free,
  // although both handles are still in scope. With true the width comes from the cache entry,
  // hence 0 once the entry is gone, and 0 below for a texture that was only created.
  engine.Texture_Free(first);
  EXPECT_EQ(engine.Texture_GetWidth(&second, true), 4);  // still cached and usable
  engine.Texture_Free(second);
  EXPECT_EQ(engine.Texture_GetWidth(&second, true), 0);  // entry gone
  EXPECT_TRUE(engine.m_Graphics.textures.empty());

  // Names are compared with their case, so the same bytes under two spellings become two textures.
  engine.files["A.png"] = engine.files["a.png"];
  engTextureHandle lower = engine.Texture_Load("a.png"), upper = engine.Texture_Load("A.png");
  EXPECT_NE(lower.Texture(), upper.Texture());
  const std::vector<uint8_t>& bytes = engine.files["b.png"];
  // A load from memory has no name to share by: even the same bytes at the same address give two
  // textures.
  engTextureHandle m1 =
      engine.Texture_Load(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()));
  engTextureHandle m2 =
      engine.Texture_Load(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()));
  EXPECT_NE(m1.Texture(), m2.Texture());

  engTextureHandle missing = engine.Texture_Load("none.png");
  EXPECT_FALSE(missing);
  EXPECT_EQ(engine.Texture_GetWidth(&missing), 0);

  engTextureHandle created = engine.Texture_Create(30, 20);
  EXPECT_EQ(engine.Texture_GetWidth(&created), 30);
  EXPECT_EQ(engine.Texture_GetHeight(&created, true), 0);  // not cached
  engine.Texture_Free(created);

  engine.files["broken.png"] = {1, 2, 3};
  EXPECT_FALSE(engine.Texture_Load("broken.png"));
  EXPECT_STREQ(engine.System_GetErrorText(),
               "Can't create texture from broken.png: not a PNG, JPEG, BMP, TGA or DDS picture "
               "that decodes");
}

TEST_F(EngineGfx, TextureFreeReleasesOnlyWhatItOwns) {
  engRenderTarget* target = engine.Target_Create(8, 8, false, false);
  ASSERT_NE(target, nullptr);
  // A target made without a depth buffer adds one default-pool resource, which is why the count
  // falls by exactly one when the target itself is freed.
  const int targets = engine.Device().LiveResources(gfxPool::Default);
  // A target's texture stays with its target.
  engine.Texture_Free(engine.Target_GetTexture(target));
  EXPECT_EQ(engine.Device().LiveResources(gfxPool::Default), targets);
  ASSERT_TRUE(engine.Gfx_BeginScene(target));
  engine.Gfx_Clear(0xFF00FF00u);
  engine.Gfx_EndScene();
  const engTextureHandle drawn = engine.Target_GetTexture(target);
  EXPECT_EQ(drawn.Texture()->GetSurfaceLevel(0)->Pixels()[0], 0xFF00FF00u);
  engine.Target_Free(target);
  EXPECT_EQ(engine.Device().LiveResources(gfxPool::Default), targets - 1);

  // A created texture is not cached: its owner frees it here.
  const int managed = engine.Device().LiveResources(gfxPool::Managed);
  // Creating and freeing must cancel out; a texture that stayed behind would leave the managed
  // count one higher.
  engine.Texture_Free(engine.Texture_Create(4, 4));
  EXPECT_EQ(engine.Device().LiveResources(gfxPool::Managed), managed);
}

// Files served from memory without counting, for several threads at once.
class SharedFilesEngine : public GfxTestEngine {
 public:
  // The lookup uses find, which does not insert, so several threads can read the map at once as
  // long as the files are entered before the threads start. The buffer comes from malloc to match
  // the free in Resource_Free.
  [[nodiscard]] void* Resource_Load(const char* name, uint32_t* size) override {
    const auto it = files.find(name);
    if (it == files.end()) return nullptr;
    void* data = std::malloc(it->second.size());
    std::memcpy(data, it->second.data(), it->second.size());
    if (size) *size = uint32_t(it->second.size());
    return data;
  }
  void Resource_Free(void* data) override { std::free(data); }
};

TEST(EngineGfxThreads, LoadersShareTheCacheWhileHandlesAreCopied) {
  SharedFilesEngine e;
  ASSERT_TRUE(e.Start());
  e.files["a.png"] = MakeTestPng(4, 4, 0xFFFF0000u);
  e.files["b.png"] = MakeTestPng(8, 4, 0xFF0000FFu);
  // This load keeps a.png in the cache for the whole run, while b.png can drop out and be loaded
  // again whenever neither loader holds it.
  const engTextureHandle held = e.Texture_Load("a.png");
  std::atomic<bool> stop{false};
  std::thread copier([&] {
    // Copying, copy construction and release change the use count of the very texture the loaders
    // work with. The stop flag is set only after both loaders have ended, so the copying covers
    // their whole run.
    while (!stop) {
      engTextureHandle copy = held;
      engTextureHandle other(copy);
      copy = engTextureHandle();
    }
  });
  std::atomic<int> wrong{0};
  const auto loader = [&] {
    for (int i = 0; i < 200; ++i)
      for (const char* name : {"a.png", "b.png"}) {
        const engTextureHandle h = e.Texture_Load(name);
        // The width tells the pictures apart, 4 for a.png and 8 for b.png. Mismatches go into an
        // atomic counter that is judged once the threads are joined.
        if (e.Texture_GetWidth(&h, true) != (name[0] == 'a' ? 4 : 8)) ++wrong;
        e.Texture_Free(h);
      }
  };
  std::thread first(loader), second(loader);
  first.join();
  second.join();
  stop = true;
  copier.join();
  EXPECT_EQ(wrong, 0);
  // Only the held name stays, with the cache's and the holder's count.
  ASSERT_EQ(e.m_Graphics.textures.size(), 1u);
  EXPECT_EQ(e.m_Graphics.textures.front().uses, 1);
  EXPECT_EQ(held.UseCount(), 2);
  e.Texture_Free(held);
  EXPECT_TRUE(e.m_Graphics.textures.empty());
}

TEST_F(EngineGfx, DdsLoadsInItsOwnFormatOthersAsArgb) {
  engine.files["c.dds"] = MakeTestDxt5(8, 8);
  engTextureHandle dds = engine.Texture_Load("c.dds");
  engTextureHandle png = engine.Texture_Load("a.png");
  gfxSurfaceDesc desc;
  ASSERT_TRUE(dds.Texture()->GetLevelDesc(0, &desc));
  EXPECT_EQ(desc.format, gfxFormat::Dxt5);
  ASSERT_TRUE(png.Texture()->GetLevelDesc(0, &desc));
  EXPECT_EQ(desc.format, gfxFormat::A8R8G8B8);
}

TEST_F(EngineGfx, DxtTexturesLockAsArgbPixels) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint32_t> pixels;
    gfxFormat format;
  };
  const Case cases[] = {{"a.dds", MakeDxt1Picture(), Dxt1PicturePixels(), gfxFormat::Dxt1},
                        {"b.dds", MakeDxt5Picture(), Dxt5PicturePixels(), gfxFormat::Dxt5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.files[c.name] = c.file;
    engTextureHandle tex = engine.Texture_Load(c.name);
    ASSERT_TRUE(tex);
    gfxSurfaceDesc desc;
    ASSERT_TRUE(tex.Texture()->GetLevelDesc(0, &desc));
    EXPECT_EQ(desc.format, c.format);
    const uint32_t* px = engine.Texture_Lock(&tex);
    ASSERT_NE(px, nullptr);
    for (size_t i = 0; i < 64; ++i)
      EXPECT_EQ(px[i], c.pixels[i])
          << "pixel " << i % 8 << "," << i / 8 << std::hex << " got " << px[i];
    engine.Texture_Unlock(&tex);
    // A region of width x height texels, rows one pitch apart; regions
    // reaching past the image are cut at its edge.
    struct Region {
      int left, top, width, height, pitch, rows;
    };
    // Compressed blocks are 4 x 4 texels, so 4,4 starts on a block and 5,6 inside one. The region
    // 5 x 5 from 6,6 would reach column 11 of an 8 x 8 picture and is cut to 2 x 2. The pitch
    // follows the width after the cut, not the width asked for.
    const Region regions[] = {
        {4, 4, 3, 3, 3, 3}, {5, 6, 3, 2, 3, 2}, {6, 6, 5, 5, 2, 2}, {0, 0, 8, 8, 8, 8}};
    for (const Region& r : regions) {
      SCOPED_TRACE(testing::Message()
                   << r.left << "," << r.top << " " << r.width << "x" << r.height);
      int pitch = -1;
      px = engine.Texture_Lock(&tex, true, r.left, r.top, r.width, r.height, &pitch);
      ASSERT_NE(px, nullptr);
      EXPECT_EQ(pitch, r.pitch);
      // Only this lock is open, so the first buffer is the one just handed out. Its size shows
      // that it holds the region and nothing more.
      ASSERT_EQ(engine.m_Graphics.lockBuffers.begin()->second.size(), size_t(r.pitch * r.rows));
      for (int y = 0; y < r.rows; ++y)
        for (int x = 0; x < r.pitch; ++x)
          EXPECT_EQ(px[y * pitch + x], c.pixels[size_t((r.top + y) * 8 + r.left + x)])
              << x << "," << y;
      engine.Texture_Unlock(&tex);
    }
    engine.Texture_Free(tex);
  }
}

TEST_F(EngineGfx, TextureLockWithPitchAndDecompressedBuffers) {
  engTextureHandle tex = engine.Texture_Create(8, 6);
  int pitch = 0;
  // Asks for columns 2 to 4 of rows 1 and 2. The pointer is to the first texel of the region, so
  // the loop below counts from 0 and steps by the pitch.
  uint32_t* p = engine.Texture_Lock(&tex, false, 2, 1, 3, 2, &pitch);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(pitch, 8);  // rows of a plain texture's region lie a texture row apart
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) p[y * pitch + x] = 0xFF00FF00u;
  engine.Texture_Unlock(&tex);
  const uint32_t* all = engine.Texture_Lock(&tex, true);
  EXPECT_EQ(all[1 * 8 + 2], 0xFF00FF00u);
  EXPECT_EQ(all[2 * 8 + 4], 0xFF00FF00u);
  // The texel just right of the region: a row written one too wide would show here.
  EXPECT_EQ(all[2 * 8 + 5], 0u);
  EXPECT_EQ(all[0], 0u);
  engine.Texture_Unlock(&tex);
  engine.Texture_Free(tex);

  engine.files["d.dds"] = MakeTestDxt5(8, 8);
  engTextureHandle dxt = engine.Texture_Load("d.dds");
  engine.Texture_Unlock(&dxt);  // not locked: nothing happens
  const uint32_t kRed = 0xFFFF0000u;
  struct Case {
    int left, top, width, height;
    size_t pixels;
  };
  // Extents are exclusive: a lock of 7 x 7 covers 49 texels, not 64.
  const Case cases[] = {
      {0, 0, 0, 0, 64}, {0, 0, 7, 7, 49}, {0, 0, 8, 8, 64}, {2, 2, 3, 1, 3}, {6, 6, 5, 5, 4}};
  // Zero extents stand for the whole picture, 64 texels, and 5 x 5 from 6,6 is cut to 2 x 2, 4
  // texels. The buffer exists from lock to unlock only, so the map has to be empty again after
  // each case.
  for (const Case& c : cases) {
    const uint32_t* px = engine.Texture_Lock(&dxt, true, c.left, c.top, c.width, c.height);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(engine.m_Graphics.lockBuffers.begin()->second.size(), c.pixels) << c.width;
    EXPECT_EQ(px[0], kRed);
    EXPECT_EQ(px[c.pixels - 1], kRed);
    engine.Texture_Unlock(&dxt);
    EXPECT_TRUE(engine.m_Graphics.lockBuffers.empty());
  }
  // A region wholly outside the image has nothing to give.
  EXPECT_EQ(engine.Texture_Lock(&dxt, true, 8, 0, 2, 2), nullptr);
  EXPECT_EQ(engine.Texture_Lock(&dxt, true, 2, 2, -3, 2), nullptr);
  EXPECT_TRUE(engine.m_Graphics.lockBuffers.empty());
  EXPECT_EQ(engine.Texture_Lock(nullptr), nullptr);
  engTextureHandle empty;
  EXPECT_EQ(engine.Texture_Lock(&empty), nullptr);
}

namespace {
// The callbacks take no arguments, so a test hands them its engine, its texture and the answer it
// wants through these globals. The engine pointer has to be set before OnDeviceLost can run.
std::vector<std::string> g_Calls;
bool g_RestoreResult = true;
GfxTestEngine* g_Engine = nullptr;
engTextureHandle g_Dynamic;
bool OnDeviceLost() {
  g_Calls.push_back("lost");
  // Owners give their default-pool textures back here.
  g_Engine->Texture_Free(g_Dynamic);
  // Emptied so that a second loss does not give the same texture back twice.
  g_Dynamic = engTextureHandle();
  return true;
}
bool OnRestored() {
  g_Calls.push_back("restored");
  return g_RestoreResult;
}
}  // namespace

TEST_F(EngineGfx, RenderTargetsAcrossASimulatedDeviceLoss) {
  g_Engine = &engine;
  g_Calls.clear();
  engine.m_System.deviceLostFunc = OnDeviceLost;
  engine.m_System.gfxRestoreFunc = OnRestored;
  engRenderTarget* target = engine.Target_Create(16, 16, true, false);
  ASSERT_NE(target, nullptr);
  // The third argument puts the texture into the default pool, so it has to be given back before
  // the device can be reset; OnDeviceLost does that.
  g_Dynamic = engine.Texture_Create(8, 8, true);

  ASSERT_TRUE(engine.Gfx_BeginScene(target));
  engine.Gfx_Clear(0xFF00FF00u);
  engine.Gfx_EndScene();
  EXPECT_EQ(engine.Device().Stats().presents, 0);  // targets are not presented
  engTextureHandle tt = engine.Target_GetTexture(target);
  EXPECT_EQ(tt.Texture()->GetSurfaceLevel(0)->Pixels()[0], 0xFF00FF00u);
  tt = engTextureHandle();

  engine.Device().SimulateDeviceLoss();
  // While the device is still lost there is nothing to restore, so the begin fails without calling
  // anybody.
  EXPECT_FALSE(engine.Gfx_BeginScene(target));
  EXPECT_TRUE(g_Calls.empty());
  engine.Device().SimulateDeviceRegain();
  // The next begin resets the device between the two callbacks. The reset itself works, hence the
  // cooperative level Ok below, but the refusal from the restored callback makes the begin as a
  // whole fail.
  g_RestoreResult = false;
  EXPECT_FALSE(engine.Gfx_BeginScene(target));
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"lost", "restored"}));
  EXPECT_EQ(engine.Device().TestCooperativeLevel(), gfxCooperativeLevel::Ok);
  EXPECT_FALSE(engine.Target_GetTexture(target));  // owners make targets again
  EXPECT_NE(target->depthSurface, nullptr);

  // A restore that succeeds for a target's scene skips that frame instead of
  // showing the target's drawing on the screen; the owner then makes the
  // target again and draws into it.
  g_RestoreResult = true;
  engine.Device().SimulateDeviceLoss();
  engine.Device().SimulateDeviceRegain();
  const int presents = engine.Device().Stats().presents;
  EXPECT_FALSE(engine.Gfx_BeginScene(target));
  EXPECT_EQ(engine.m_Graphics.currentTarget, nullptr);
  // The screen is selected again and no scene is open, so after this false the owner must neither
  // draw nor end a scene.
  EXPECT_EQ(engine.Device().GetRenderTarget(0), engine.Device().GetBackBuffer());
  EXPECT_EQ(engine.m_Graphics.vertexArray, nullptr);  // no scene was opened
  EXPECT_EQ(engine.Device().Stats().presents, presents);
  engine.Target_Free(target);
  target = engine.Target_Create(16, 16, true, false);
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(engine.Gfx_BeginScene(target));
  engine.Gfx_Clear(0xFF0000FFu);
  engine.Gfx_EndScene();
  tt = engine.Target_GetTexture(target);
  EXPECT_EQ(tt.Texture()->GetSurfaceLevel(0)->Pixels()[0], 0xFF0000FFu);
  tt = engTextureHandle();
  ASSERT_TRUE(engine.Gfx_BeginScene());
  engine.Gfx_EndScene();
  EXPECT_EQ(engine.Device().Stats().presents, presents + 1);

  engine.Target_Free(target);
  engine.Target_Free(target);  // not a target any more: nothing happens
  EXPECT_TRUE(engine.m_Graphics.targets.empty());
  EXPECT_FALSE(engine.Target_GetTexture(nullptr));
  // Even a handle without a texture counts itself, so the count is 1 and not 0.
  EXPECT_EQ(engine.Target_GetTexture(nullptr).UseCount(), 1);
  g_Engine = nullptr;
}

TEST_F(EngineGfx, RefusedResetFailsTheRestoreWithoutTheCallback) {
  g_Calls.clear();
  g_RestoreResult = true;
  engine.m_System.gfxRestoreFunc = OnRestored;
  // Nobody gives this default-pool texture back when the device goes.
  engTextureHandle dynamic = engine.Texture_Create(8, 8, true);
  ASSERT_TRUE(dynamic);

  // The restore gives up as soon as the reset is refused and leaves the restored callback out,
  // since owners could not make their resources again yet. The device stays in the NotReset state,
  // so each later begin tries again until the texture is gone.
  EXPECT_FALSE(engine.Gfx_Restore());
  EXPECT_TRUE(g_Calls.empty());
  EXPECT_STREQ(engine.System_GetErrorText(),
               "Can't reset D3D device: 1 default-pool resources still alive");
  EXPECT_EQ(engine.Device().TestCooperativeLevel(), gfxCooperativeLevel::NotReset);
  EXPECT_FALSE(engine.Gfx_BeginScene());  // tries again and is refused again
  EXPECT_TRUE(g_Calls.empty());

  engine.Texture_Free(dynamic);
  ASSERT_TRUE(engine.Gfx_BeginScene());  // the next try succeeds
  engine.Gfx_EndScene();
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"restored"}));
  EXPECT_EQ(engine.Device().TestCooperativeLevel(), gfxCooperativeLevel::Ok);
}

TEST_F(EngineGfx, FreeingTheCurrentTargetSelectsTheScreen) {
  engRenderTarget* first = engine.Target_Create(8, 8, false, true);
  ASSERT_TRUE(engine.Gfx_BeginScene(first));
  engine.Gfx_EndScene();
  // The target is still the selected one when it is freed, so the engine has to go back to the
  // back buffer. Were the old pointer kept as current, a new target that got the same address
  // could pass for one already selected.
  engine.Target_Free(first);
  EXPECT_EQ(engine.Device().GetRenderTarget(0), engine.Device().GetBackBuffer());
  engRenderTarget* second = engine.Target_Create(8, 8, false, true);
  ASSERT_TRUE(engine.Gfx_BeginScene(second));
  EXPECT_EQ(engine.Device().GetRenderTarget(0), second->texture.Texture()->GetSurfaceLevel(0));
  engine.Gfx_EndScene();
}

TEST_F(EngineGfx, SplashFadesInHoldsAndFadesOut) {
  engine.m_System.screenWidth = 64;
  engine.m_Graphics.splashTexture =
      engine.Texture_Load(reinterpret_cast<const char*>(kSplashImage), kSplashImageSize);
  ASSERT_TRUE(engine.m_Graphics.splashTexture);
  EXPECT_EQ(engine.Texture_GetWidth(&engine.m_Graphics.splashTexture, true), 128);
  struct Step {
    float delta;
    uint32_t alpha;
    bool done;
  };
  // The deltas add up to 0.125, 0.5, 1.125 and 1.25, which floats hold exactly. The first and
  // third fall half way through a fade, where 255 / 2 is cut to 127; the second falls into the
  // hold at full alpha.
  const Step steps[] = {
      {0.125f, 127, false}, {0.375f, 255, false}, {0.625f, 127, false}, {0.125f, 0, true}};
  for (const Step& s : steps) {
    engine.delta = s.delta;
    EXPECT_EQ(engine.Splash_Frame(), s.done);
    // The call that reports the end is not held to a quad colour, so the alpha in the last step is
    // never compared.
    if (!s.done) {
      EXPECT_EQ(engine.m_Graphics.splashQuad.v[0].colour, (s.alpha << 24) | 0xFFFFFFu);
    }
  }
  engine.Texture_Free(engine.m_Graphics.splashTexture);
  // Emptied after the free, so the engine is not left with a handle to a texture that was given
  // back.
  engine.m_Graphics.splashTexture = engTextureHandle();
}

TEST_F(EngineGfx, ScreenshotWritesTheBackBufferAsJpeg) {
  TempDir dir;
  ASSERT_TRUE(engine.Gfx_BeginScene());
  engine.Gfx_Clear(0xFF3060C0u);
  engine.Gfx_EndScene();
  const std::string path = (dir.Path() / "shot.jpg").string();
  engine.System_SaveScreenshot(path.c_str());
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  imgImage image;
  ASSERT_TRUE(imgDecode(bytes, image));
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 48);
  // JPEG loses a little, so the blue of the clear colour is compared with some room instead of
  // exactly.
  EXPECT_NEAR(int(image.pixels[0] & 0xFF), 0xC0, 4);
}

TEST_F(EngineGfx, ScreenshotThatCannotBeWrittenIsReported) {
  TempDir dir;
  // The folder in this path does not exist, so the file cannot be opened, and the message ends
  // with the system's reason. The write into the existing folder afterwards shows that a failed
  // shot does not block the next one.
  const std::string path = (dir.Path() / "missing" / "shot.jpg").string();
  EXPECT_FALSE(engine.Screenshot_Write(path.c_str()));
  EXPECT_EQ(engine.System_GetErrorText(),
            "Can't save screenshot " + path + ": No such file or directory");
  EXPECT_TRUE(engine.Screenshot_Write((dir.Path() / "shot.jpg").c_str()));
}

TEST_F(EngineGfx, ScreenshotsTakeTheFirstFreeNumberAndKeepOldShots) {
  TempDir dir;
  // A null path lets the engine pick the file name; the scoped root makes it look and write in the
  // temporary folder.
  ScopedDataRoot root(dir.Path());
  auto write = [&](const char* name) { std::ofstream(dir.Path() / name) << "old"; };
  auto read = [&](const char* name) {
    std::ifstream in(dir.Path() / name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  };
  write("shot000.jpg");
  write("shot002.jpg");
  ASSERT_TRUE(engine.Gfx_BeginScene());
  engine.Gfx_Clear(0xFF808080u);
  engine.Gfx_EndScene();
  // Number 0 is taken, so the first shot becomes 001. By then 0, 1 and 2 are all taken and the
  // second becomes 003. That 004 does not exist shows that no third file was written.
  engine.System_SaveScreenshot(nullptr);
  engine.System_SaveScreenshot(nullptr);
  imgImage image;
  for (const char* name : {"shot001.jpg", "shot003.jpg"})
    EXPECT_TRUE(imgDecode(read(name), image)) << name;
  for (const char* name : {"shot000.jpg", "shot002.jpg"})
    EXPECT_EQ(read(name), (std::vector<uint8_t>{'o', 'l', 'd'})) << name;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot004.jpg"));
}

TEST_F(EngineGfx, SetDeviceReplacesOnlyThePointer) {
  gfxDevice* own = engine.Gfx_GetDevice();
  engine.Gfx_SetDevice(nullptr);
  EXPECT_EQ(engine.Gfx_GetDevice(), nullptr);
  // Ownership stays with ownedDevice, so setting the pointer to null destroys nothing, and the
  // saved pointer is still good to put back before the fixture ends.
  EXPECT_NE(engine.m_Graphics.ownedDevice, nullptr);
  engine.Gfx_SetDevice(own);
  EXPECT_NE(engine.Gfx_GetDirect3D(), nullptr);
}
