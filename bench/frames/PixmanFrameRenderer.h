// The frame suite's pixman peer: the same picture composed with pixman as
// Debian ships it, each quad by pixman's own best means (plain or
// transformed composites, solid masks for tints, an A8 mask for glyphs,
// linear gradients, box fills); on several threads, each composes a band of
// the frame's rows with images of its own.
#pragma once

#include <pixman.h>

#include <atomic>
#include <barrier>
#include <memory>
#include <thread>
#include <vector>

#include "FrameRenderer.h"

class PixmanFrameRenderer : public FrameRenderer {
 public:
  // threads: the bands composed at once (1: the whole frame on the caller).
  explicit PixmanFrameRenderer(const FrameScene& scene, int threads = 1);
  ~PixmanFrameRenderer() override;
  PixmanFrameRenderer(const PixmanFrameRenderer&) = delete;
  PixmanFrameRenderer& operator=(const PixmanFrameRenderer&) = delete;
  std::string Problem() const override { return m_Problem; }
  void Draw() override;
  std::vector<uint32_t> Picture() override { return m_Target; }

 private:
  // A band's renderer: rows top..bottom-1 of the frame at target.
  PixmanFrameRenderer(const FrameScene& scene, uint32_t* target, int top, int bottom);
  void Prepare();
  void DrawBand();

  // One prepared composite.
  struct Step {
    pixman_op_t op = PIXMAN_OP_OVER;
    pixman_image_t* source = nullptr;
    pixman_image_t* mask = nullptr;
    bool transformed = false;
    pixman_transform_t transform{};
    int sourceX = 0, sourceY = 0, maskX = 0, maskY = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool fill = false;  // a box fill of fillColour
    pixman_color_t fillColour{};
  };
  pixman_image_t* Own(pixman_image_t* image);
  pixman_image_t* Solid(uint32_t argb, bool componentAlpha);
  bool Prepare(const SceneQuad& quad, Step& step);

  const FrameScene& m_Scene;
  std::string m_Problem;
  std::vector<uint32_t> m_Target;
  int m_Top = 0, m_Bottom = 0;
  // Several threads: the bands (the first drawn by the caller) and the
  // threads of the others, which wait at the barrier for each frame.
  std::vector<std::unique_ptr<PixmanFrameRenderer>> m_Bands;
  std::unique_ptr<std::barrier<>> m_Start, m_Done;
  std::atomic<bool> m_Stop{false};
  std::vector<std::jthread> m_Workers;
  pixman_image_t* m_TargetImage = nullptr;
  std::vector<std::vector<uint32_t>> m_Pixels;  // premultiplied textures, A8 atlases
  std::vector<pixman_image_t*> m_Textures;      // per scene texture
  std::vector<pixman_image_t*> m_Owned;
  std::vector<Step> m_Steps;
};
