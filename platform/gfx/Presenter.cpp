#include "platform/gfx/Presenter.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr uint32_t GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

SDL_Rect Letterbox(int outW, int outH, int width, int height) {
  SDL_Rect dst{0, 0, outW, outH};
  if (int64_t(outW) * height > int64_t(outH) * width) {
    dst.w = int(int64_t(outH) * width / height);
    dst.x = (outW - dst.w) / 2;
  } else {
    dst.h = int(int64_t(outW) * height / width);
    dst.y = (outH - dst.h) / 2;
  }
  return dst;
}

// The current OpenGL context's renderer string, or "" without one.
const char* GlRendererString() {
  using GetString = const unsigned char* (*)(uint32_t);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get || !SDL_GL_GetCurrentContext()) return "";
  const unsigned char* s = get(GL_RENDERER_NAME);
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

bool gfxPresenter::RendersInSoftware(const char* rendererName, const char* glRenderer) {
  if (!rendererName || std::strcmp(rendererName, "software") == 0) return true;
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
    if (glRenderer && std::strstr(glRenderer, name)) return true;
  return false;
}

gfxPresenter::~gfxPresenter() {
  if (m_Texture) SDL_DestroyTexture(m_Texture);
  if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
}

void gfxPresenter::Choose(bool vsync) {
  // The window's own surface, where it is used (here, or by SDL's software
  // renderer), kept in memory by the window system rather than in a texture
  // of SDL's OpenGL renderer (its default where OpenGL exists).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  m_Renderer = SDL_CreateRenderer(m_Window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (m_Renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_Renderer, &info);
    const bool gl = info.name && std::strncmp(info.name, "opengl", 6) == 0;
    if (!m_SoftwareTest(info.name, gl ? GlRendererString() : "")) {
      m_Way = Way::Renderer;
      m_VSync = vsync;
      return;
    }
    SDL_DestroyRenderer(m_Renderer);
    m_Renderer = nullptr;
  }
  if (SDL_GetWindowSurface(m_Window)) {
    m_Way = Way::WindowSurface;
    return;
  }
  // Drawing goes on into the back buffer; only the window stays blank.
  std::fprintf(stderr, "Can't show frames in the window: %s\n", SDL_GetError());
  m_Failed = true;
}

void gfxPresenter::Present(const uint32_t* argb, int width, int height, bool vsync) {
  if (!m_Window || m_Failed) return;
  if (m_Way == Way::None) Choose(vsync);
  if (m_Way == Way::Renderer)
    PresentRenderer(argb, width, height, vsync);
  else if (m_Way == Way::WindowSurface)
    PresentSurface(argb, width, height);
}

void gfxPresenter::PresentRenderer(const uint32_t* argb, int width, int height, bool vsync) {
  if (vsync != m_VSync) {
    SDL_RenderSetVSync(m_Renderer, vsync ? 1 : 0);
    m_VSync = vsync;
  }
  if (!m_Texture || m_TextureWidth != width || m_TextureHeight != height) {
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  width, height);
    if (!m_Texture) return;
    m_TextureWidth = width;
    m_TextureHeight = height;
  }
  SDL_UpdateTexture(m_Texture, nullptr, argb, width * 4);
  // Scaled to the window, keeping the aspect, centred between black bars.
  int outW = width, outH = height;
  SDL_GetRendererOutputSize(m_Renderer, &outW, &outH);
  const SDL_Rect dst = Letterbox(outW, outH, width, height);
  // Black bars only where the picture leaves room.
  if (dst.w != outW || dst.h != outH) {
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
  }
  SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &dst);
  SDL_RenderPresent(m_Renderer);
}

void gfxPresenter::PresentSurface(const uint32_t* argb, int width, int height) {
  // Made again by SDL after the window's size changed.
  SDL_Surface* window = SDL_GetWindowSurface(m_Window);
  if (!window) return;
  const uint32_t format = window->format->format;
  const bool same = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  const SDL_Rect dst = Letterbox(window->w, window->h, width, height);
  if (dst.w != window->w || dst.h != window->h) SDL_FillRect(window, nullptr, 0);
  if (same && dst.w == width && dst.h == height && !SDL_MUSTLOCK(window)) {
    // One to one: a plain copy of the rows (the window ignores alpha).
    auto* out = static_cast<uint8_t*>(window->pixels);
    for (int y = 0; y < height; ++y)
      std::memcpy(out + size_t(dst.y + y) * size_t(window->pitch) + size_t(dst.x) * 4,
                  argb + size_t(y) * size_t(width), size_t(width) * 4);
  } else {
    // The source in the window's layout where it is one of ARGB's, so that
    // scaling filters; any other layout is converted by SDL's blit.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb), width, height, 32, width * 4,
        same ? format : uint32_t(SDL_PIXELFORMAT_ARGB8888));
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect to = dst;
    if (same && (dst.w != width || dst.h != height))
      SDL_SoftStretchLinear(source, nullptr, window, &to);
    else
      SDL_BlitScaled(source, nullptr, window, &to);
    SDL_FreeSurface(source);
  }
  SDL_UpdateWindowSurface(m_Window);
}
