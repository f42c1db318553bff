// The software device's draw calls, kept until something needs their pixels
// and then drawn together band by band: each band of the target's rows takes
// every queued draw in order, so the band stays in the caches while all of
// them land on it, and bands drawn by different threads give one thread's
// picture (every value a pixel gets depends on its row and column alone).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Rasterizer.h"
#include "platform/gfx/Surface.h"

class gfxRasterPool;

class gfxDrawQueue {
 public:
  enum class Kind : uint8_t { Triangle, Quad, Line };
  // Work of less than this (pixels weighted by their cost, a blended or
  // copied pixel being 1) is worth a thread: a queue of less stays on the
  // calling thread, a larger one wakes a worker for every such share.
  static constexpr int64_t kWorkPerThread = 1024 * 1024;

  bool Empty() const { return m_Draws.empty(); }
  gfxSurface* Target() const { return m_Target; }
  // The rectangle the first primitive queued overwrites whole
  // (gfxPlanOverwrites), where nothing under it need be written; false when
  // it overwrites none.
  bool FirstDrawOverwrites(gfxRect& covered) const;
  size_t VertexCount() const { return m_VertexCount; }

  // Starts a draw onto the state's target; its vertices and primitives follow.
  void BeginDraw(gfxSurface* target, const gfxRasterState& state);
  // Room for n more vertices of the current draw, written by the caller; the
  // draw's primitives number its vertices from its first.
  gfxRasterVertex* AddVertices(size_t n);
  // Vertices a, b (lines), c (triangles), d (quads, corners in order).
  void AddPrimitive(Kind kind, uint32_t a, uint32_t b, uint32_t c = 0, uint32_t d = 0);
  // A surface the queued draws read or write: a write to one they read, or
  // any access to one they write, draws the queue first (see gfxSurface).
  void Use(gfxSurface* surface, gfxQueuedUse use);

  // Draws everything queued and empties the queue; returns the pool's
  // workers woken for it. Bands are bandRows tall, with 0 as tall as stays
  // in a core's cache (and at least four per thread used); up to `threads`
  // threads draw them when the queued work is worth that many, and all of
  // them when bandRows is given.
  int Flush(gfxRasterPool* pool, int threads, int bandRows);
  // The threads queued work of this weight is worth, at most `threads`.
  static int ThreadsFor(int64_t work, int threads);

 private:
  static constexpr uint32_t kNoPlan = UINT32_MAX;
  struct Primitive {
    Kind kind;
    uint32_t k[4];
    int top, bottom;  // rows its pixels may lie in (inclusive, a little wider than they can)
    uint32_t plan;    // a quad's plan in m_Plans, or kNoPlan
  };
  struct Draw {
    gfxRasterState state;
    uint32_t first, end;  // its primitives
    uint32_t vertexBase;
    int top, bottom;  // the rows of all its primitives
  };

  void DrawBand(int top, int bottom, bool fill) const;

  gfxSurface* m_Target = nullptr;
  std::vector<Draw> m_Draws;
  std::vector<Primitive> m_Primitives;
  std::vector<gfxQuadPlan> m_Plans;
  std::vector<gfxRasterVertex> m_Vertices;
  size_t m_VertexCount = 0;
  std::vector<gfxSurface*> m_Used;
  int64_t m_Pixels = 0;  // an upper bound of the pixels the queue touches
  int64_t m_Work = 0;    // those pixels weighted by their cost
};
