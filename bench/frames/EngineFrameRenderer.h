// The frame suite's engine: the scene's quads through Engine_Impl's batcher
// into the software device, headless.
#pragma once

#include <memory>

#include "FrameRenderer.h"

class BenchEngine;

class EngineFrameRenderer : public FrameRenderer {
 public:
  // threads: the device's rasterizer threads (1 draws on the calling thread).
  EngineFrameRenderer(const FrameScene& scene, int threads);
  ~EngineFrameRenderer() override;
  std::string Problem() const override { return m_Problem; }
  void Draw() override;
  std::vector<uint32_t> Picture() override;
  // Rasterizer workers woken by the last frame drawn (0: it ran on the
  // calling thread alone).
  int WorkersWoken() const { return m_Woken; }

 private:
  std::unique_ptr<BenchEngine> m_Engine;
  const FrameScene& m_Scene;
  std::string m_Problem;
  int m_Woken = 0;
};
