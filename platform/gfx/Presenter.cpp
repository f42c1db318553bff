#include "platform/gfx/Presenter.h"

#include <SDL.h>

#include <cstdio>

gfxPresenter::~gfxPresenter() {
  if (m_Texture) SDL_DestroyTexture(m_Texture);
  if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
}

void gfxPresenter::Present(const uint32_t* argb, int width, int height, bool vsync) {
  if (!m_Window || m_Failed) return;
  if (!m_Renderer) {
    m_Renderer = SDL_CreateRenderer(m_Window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!m_Renderer) {
      // Drawing goes on into the back buffer; only the window stays blank.
      std::fprintf(stderr, "Can't show frames in the window: %s\n", SDL_GetError());
      m_Failed = true;
      return;
    }
    m_VSync = vsync;
  }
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
  SDL_Rect dst{0, 0, outW, outH};
  if (int64_t(outW) * height > int64_t(outH) * width) {
    dst.w = int(int64_t(outH) * width / height);
    dst.x = (outW - dst.w) / 2;
  } else {
    dst.h = int(int64_t(outW) * height / width);
    dst.y = (outH - dst.h) / 2;
  }
  // Black bars only where the picture leaves room.
  if (dst.w != outW || dst.h != outH) {
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
  }
  SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &dst);
  SDL_RenderPresent(m_Renderer);
}
