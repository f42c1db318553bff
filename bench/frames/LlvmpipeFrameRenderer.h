// The frame suite's llvmpipe peer: Mesa's OpenGL software rasterizer through
// a surfaceless EGL context, drawing into a framebuffer object with the
// engine's states (modulate, alpha test, blending, bilinear clamped
// textures). LP_NUM_THREADS sets its rasterizer threads when the display is
// made, so each renderer makes its own display.
#pragma once

#include <vector>

#include "FrameRenderer.h"

class LlvmpipeFrameRenderer : public FrameRenderer {
 public:
  // threads: llvmpipe's rasterizer threads (1 rasterizes on the calling thread).
  LlvmpipeFrameRenderer(const FrameScene& scene, int threads);
  ~LlvmpipeFrameRenderer() override;
  LlvmpipeFrameRenderer(const LlvmpipeFrameRenderer&) = delete;
  LlvmpipeFrameRenderer& operator=(const LlvmpipeFrameRenderer&) = delete;
  std::string Problem() const override { return m_Problem; }
  void Draw() override;
  std::vector<uint32_t> Picture() override;
  // The renderer string of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string Description() const { return m_Description; }

 private:
  // Quads in a row with the same texture, blend and filter, drawn by one
  // call; point sampling where every quad is the texture's pixels one to
  // one, as the engine itself then copies texels.
  struct Run {
    int texture = -1;
    bool add = false;
    bool nearest = false;
    int first = 0, count = 0;  // quads
  };
  struct Vertex {
    float x, y, u, v;
    uint32_t colour;  // ARGB: BGRA bytes
  };

  const FrameScene& m_Scene;
  std::string m_Problem, m_Description;
  void* m_Display = nullptr;
  void* m_Context = nullptr;
  unsigned m_Framebuffer = 0, m_Renderbuffer = 0;
  std::vector<unsigned> m_Textures;
  std::vector<Vertex> m_Vertices;
  std::vector<unsigned> m_Indices;
  std::vector<Run> m_Runs;
};
