// The ways to show a software-drawn frame in an SDL window, per frame: a
// streaming texture updated by copy (SDL_UpdateTexture) or in place
// (SDL_LockTexture), drawn scaled by the renderer (accelerated, which is
// OpenGL under X11 and Xvfb, or SDL's software renderer); the window's own
// surface (SDL_UpdateWindowSurface) with a plain or scaled blit, kept by SDL
// in an OpenGL texture (its default where OpenGL exists) or by the window
// system; and the device's presenter, which chooses among them. Besides the
// time, "cpu_ms" is the process's processor time per frame, all threads (a
// software OpenGL draws on threads of its own), and "load" the machine's
// load average. Needs a display: run under xvfb-run for the headless
// numbers; without one each benchmark is skipped.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/Presenter.h"

namespace {

enum class Way { Update, Lock, Surface, Presenter };

double ProcessCpuMs() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return (double(r.ru_utime.tv_sec) + double(r.ru_stime.tv_sec)) * 1e3 +
         (double(r.ru_utime.tv_usec) + double(r.ru_stime.tv_usec)) * 1e-3;
}

double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

struct Frame {
  int width, height;
  std::vector<uint32_t> pixels;
  Frame(int w, int h) : width(w), height(h), pixels(size_t(w) * h) {}
  void Change(int k) {
    for (size_t i = 0; i < pixels.size(); i += 97)
      pixels[i] = uint32_t(k * 2654435761u) | 0xFF000000u;
  }
};

SDL_Rect Letterbox(int outW, int outH, int w, int h) {
  SDL_Rect dst{0, 0, outW, outH};
  if (int64_t(outW) * h > int64_t(outH) * w) {
    dst.w = int(int64_t(outH) * w / h);
    dst.x = (outW - dst.w) / 2;
  } else {
    dst.h = int(int64_t(outW) * h / w);
    dst.y = (outH - dst.h) / 2;
  }
  return dst;
}

void Present(benchmark::State& state, Way way, bool software, int width, int height, int windowW,
             int windowH) {
  // For the window surface, software picks the window system's memory.
  if (way == Way::Surface && software)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  else
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("present", 0, 0, windowW, windowH, SDL_WINDOW_SHOWN);
  if (!window) {
    state.SkipWithError(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  Frame frame(width, height);
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Surface* source = nullptr;
  std::unique_ptr<gfxPresenter> presenter;
  if (way == Way::Presenter) {
    presenter = std::make_unique<gfxPresenter>(window);
  } else if (way == Way::Surface) {
    source = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), width, height, 32, width * 4,
                                                SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  } else {
    renderer = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0);
    if (renderer) {
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  width, height);
      SDL_RendererInfo info;
      SDL_GetRendererInfo(renderer, &info);
      state.SetLabel(info.name);
    }
    if (!texture) {
      state.SkipWithError(SDL_GetError());
      if (renderer) SDL_DestroyRenderer(renderer);
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return;
    }
  }
  int k = 0;
  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) {
    frame.Change(++k);
    if (presenter) {
      presenter->Present(frame.pixels.data(), width, height, false);
      continue;
    }
    if (way == Way::Surface) {
      SDL_Surface* surface = SDL_GetWindowSurface(window);
      if (!surface) {
        state.SkipWithError(SDL_GetError());
        break;
      }
      SDL_Rect dst = Letterbox(surface->w, surface->h, width, height);
      if (dst.w == width && dst.h == height)
        SDL_BlitSurface(source, nullptr, surface, &dst);
      else
        SDL_BlitScaled(source, nullptr, surface, &dst);
      SDL_UpdateWindowSurface(window);
      continue;
    }
    if (way == Way::Update) {
      SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), width * 4);
    } else {
      void* bits = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture, nullptr, &bits, &pitch) == 0) {
        for (int y = 0; y < height; ++y)
          std::memcpy(static_cast<uint8_t*>(bits) + size_t(y) * pitch,
                      &frame.pixels[size_t(y) * width], size_t(width) * 4);
        SDL_UnlockTexture(texture);
      }
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const SDL_Rect dst = Letterbox(outW, outH, width, height);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
  }
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / double(std::max<int64_t>(1, k));
  state.counters["load"] = LoadAverage();
  if (presenter) {
    state.SetLabel(presenter->Chosen() == gfxPresenter::Way::Renderer ? "renderer"
                                                                      : "window surface");
    presenter.reset();
  }
  if (source) SDL_FreeSurface(source);
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Back buffers of 1024x768 shown one to one and scaled up, and 1920x1080 one to one.
#define PRESENT_SIZES(name, ...)                                                              \
  BENCHMARK_CAPTURE(name, back1024x768_window1024x768, __VA_ARGS__, 1024, 768, 1024, 768)     \
      ->Unit(benchmark::kMillisecond);                                                        \
  BENCHMARK_CAPTURE(name, back1024x768_window1600x1000, __VA_ARGS__, 1024, 768, 1600, 1000)   \
      ->Unit(benchmark::kMillisecond);                                                        \
  BENCHMARK_CAPTURE(name, back1920x1080_window1920x1080, __VA_ARGS__, 1920, 1080, 1920, 1080) \
      ->Unit(benchmark::kMillisecond)

void BM_PresentUpdateTexture(benchmark::State& s, bool software, int w, int h, int ww, int wh) {
  Present(s, Way::Update, software, w, h, ww, wh);
}
void BM_PresentLockTexture(benchmark::State& s, bool software, int w, int h, int ww, int wh) {
  Present(s, Way::Lock, software, w, h, ww, wh);
}
// software: the window system's surface rather than SDL's OpenGL texture.
void BM_PresentWindowSurface(benchmark::State& s, bool software, int w, int h, int ww, int wh) {
  Present(s, Way::Surface, software, w, h, ww, wh);
}
void BM_PresentDevicePresenter(benchmark::State& s, bool, int w, int h, int ww, int wh) {
  Present(s, Way::Presenter, false, w, h, ww, wh);
}
PRESENT_SIZES(BM_PresentUpdateTexture, false);
PRESENT_SIZES(BM_PresentLockTexture, false);
PRESENT_SIZES(BM_PresentUpdateTexture, true);
PRESENT_SIZES(BM_PresentLockTexture, true);
PRESENT_SIZES(BM_PresentWindowSurface, false);
PRESENT_SIZES(BM_PresentWindowSurface, true);
PRESENT_SIZES(BM_PresentDevicePresenter, false);

}  // namespace
