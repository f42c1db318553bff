// The frame suite's SDL2 peer: SDL's software renderer drawing into a
// surface, with linear scaling, colour and alpha modulation, rotated copies
// and geometry for gradients. It draws rectangles on whole pixels only.
#pragma once

#include <vector>

#include "FrameRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

class SdlFrameRenderer : public FrameRenderer {
 public:
  explicit SdlFrameRenderer(const FrameScene& scene);
  ~SdlFrameRenderer() override;
  SdlFrameRenderer(const SdlFrameRenderer&) = delete;
  SdlFrameRenderer& operator=(const SdlFrameRenderer&) = delete;
  std::string Problem() const override { return m_Problem; }
  void Draw() override;
  std::vector<uint32_t> Picture() override;

 private:
  const FrameScene& m_Scene;
  std::string m_Problem;
  SDL_Surface* m_Surface = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  std::vector<SDL_Texture*> m_Textures;
};
