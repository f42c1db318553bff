// Shows the back buffer in the SDL window, scaled to the window with its
// aspect kept. Where the window has a renderer on graphics hardware, through
// a streaming texture (with the display's refresh when asked); where it
// would render in software (no GPU: a software OpenGL or SDL's own
// renderer), straight into the window's surface, which costs a copy instead
// of a pass through a software renderer. Without a window, or when SDL can
// show nothing (told once on stderr with SDL's reason), it does nothing.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

class gfxPresenter {
 public:
  enum class Way { None, Renderer, WindowSurface };
  // Tells from a renderer's name and its OpenGL renderer string (empty when
  // not OpenGL) whether it draws in software.
  using SoftwareTest = bool (*)(const char* rendererName, const char* glRenderer);

  // softwareTest: RendersInSoftware, or a stand-in that lets a headless
  // run take SDL's software renderer for one on graphics hardware.
  explicit gfxPresenter(SDL_Window* window, SoftwareTest softwareTest = &RendersInSoftware)
      : m_Window(window), m_SoftwareTest(softwareTest) {}
  ~gfxPresenter();
  gfxPresenter(const gfxPresenter&) = delete;
  gfxPresenter& operator=(const gfxPresenter&) = delete;

  void Present(const uint32_t* argb, int width, int height, bool vsync);
  // How frames reach the window: chosen by the first present.
  Way Chosen() const { return m_Way; }
  // The names of software renderers: SDL's own and software OpenGLs.
  static bool RendersInSoftware(const char* rendererName, const char* glRenderer);

 private:
  void Choose(bool vsync);
  void PresentRenderer(const uint32_t* argb, int width, int height, bool vsync);
  void PresentSurface(const uint32_t* argb, int width, int height);

  SDL_Window* m_Window;
  SoftwareTest m_SoftwareTest;
  Way m_Way = Way::None;
  // The window's only SDL renderer: the window layer makes none of its own.
  SDL_Renderer* m_Renderer = nullptr;
  SDL_Texture* m_Texture = nullptr;
  int m_TextureWidth = 0, m_TextureHeight = 0;
  bool m_VSync = false;
  bool m_Failed = false;
};
