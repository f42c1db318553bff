// Shows the back buffer in the SDL window through a streaming texture, scaled
// to the window with its aspect kept; without a window, or when SDL cannot
// render (told once on stderr with SDL's reason), it does nothing.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class gfxPresenter {
 public:
  explicit gfxPresenter(SDL_Window* window) : m_Window(window) {}
  ~gfxPresenter();
  gfxPresenter(const gfxPresenter&) = delete;
  gfxPresenter& operator=(const gfxPresenter&) = delete;

  void Present(const uint32_t* argb, int width, int height, bool vsync);

 private:
  SDL_Window* m_Window;
  // The window's only SDL renderer: the window layer makes none of its own.
  SDL_Renderer* m_Renderer = nullptr;
  SDL_Texture* m_Texture = nullptr;
  int m_TextureWidth = 0, m_TextureHeight = 0;
  bool m_VSync = false;
  bool m_Failed = false;
};
