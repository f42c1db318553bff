// The presenter: which renderers count as drawing in software, and frames
// shown through the window's own surface and through a renderer's texture,
// one to one between black bars.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/Presenter.h"

namespace {

TEST(Presenter, SoftwareRenderersAreToldFromHardwareOnes) {
  struct Case {
    const char* renderer;
    const char* gl;
    bool software;
  };
  const Case cases[] = {
      {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"opengles2", "softpipe", true},
      {"opengl", "Software Rasterizer", true},
      {"software", "", true},
      {nullptr, "", true},
      {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
      {"direct3d11", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gfxPresenter::RendersInSoftware(c.renderer, c.gl), c.software)
        << (c.renderer ? c.renderer : "(none)") << " / " << c.gl;
}

// Presents a 16 x 12 frame, whose alpha varies, into a hidden 40 x 12 window
// and checks that the window shows its colours one to one between black bars
// left and right.
void ExpectFrameBetweenBars(gfxPresenter::SoftwareTest softwareTest, gfxPresenter::Way way) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("presenter", 0, 0, 40, 12, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    gfxPresenter presenter(window, softwareTest);
    const int w = 16, h = 12;
    std::vector<uint32_t> frame(size_t(w) * h);
    // A back buffer's alpha is whatever the draws left there: never shown.
    for (size_t i = 0; i < frame.size(); ++i)
      frame[i] = uint32_t(i * 37 % 256) << 24 | uint32_t(i * 0x010203u & 0xFFFFFFu);
    presenter.Present(frame.data(), w, h, false);
    ASSERT_EQ(presenter.Chosen(), way);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    const int left = (40 - w) / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 40; ++x) {
        const uint32_t shown = static_cast<const uint32_t*>(
            surface->pixels)[size_t(y) * size_t(surface->pitch) / 4 + size_t(x)];
        const bool inside = x >= left && x < left + w;
        const uint32_t expected = inside ? frame[size_t(y) * w + size_t(x - left)] : 0;
        ASSERT_EQ(shown & 0xFFFFFFu, expected & 0xFFFFFFu) << x << "," << y;
      }
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Presenter, AWindowWithoutHardwareShowsFramesInItsSurfaceBetweenBlackBars) {
  ExpectFrameBetweenBars(&gfxPresenter::RendersInSoftware, gfxPresenter::Way::WindowSurface);
}

// The renderer's streaming texture, as on graphics hardware: headless, SDL's
// software renderer stands in for a hardware one.
TEST(Presenter, AHardwareRendererShowsFramesThroughItsTextureBetweenBlackBars) {
  ExpectFrameBetweenBars([](const char*, const char*) { return false; },
                         gfxPresenter::Way::Renderer);
}

}  // namespace
