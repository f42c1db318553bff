#include "platform/gfx/DrawQueue.h"

#include <algorithm>
#include <climits>

#include "platform/gfx/RasterPool.h"

namespace {

// A band of the target about this size stays in a core's own cache while
// the draws blend onto it (measured: 256 KB to 1 MB alike, whole targets of
// 3 MB and more a fifth slower).
constexpr int64_t kBandBytes = 640 * 1024;

// Costs of a pixel against a blended or copied one (about 0.2 ns on one
// core): texels sampled at steps or filtered, and a pending clear's pixel.
constexpr int64_t kSampledCost = 4, kFilteredCost = 8;
constexpr int64_t kClearCostDivisor = 4;

}  // namespace

void gfxDrawQueue::BeginDraw(gfxSurface* target, const gfxRasterState& state) {
  m_Target = target;
  const uint32_t at = uint32_t(m_Primitives.size());
  m_Draws.push_back(Draw{state, at, at, uint32_t(m_VertexCount), INT_MAX, INT_MIN});
  Use(target, gfxQueuedUse::Written);
}

gfxRasterVertex* gfxDrawQueue::AddVertices(size_t n) {
  // The storage stays from queue to queue, so it is not cleared each time.
  const size_t at = m_VertexCount;
  m_VertexCount += n;
  if (m_Vertices.size() < m_VertexCount) m_Vertices.resize(std::max(m_VertexCount, 2 * at));
  return m_Vertices.data() + at;
}

void gfxDrawQueue::AddPrimitive(Kind kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Draw& draw = m_Draws.back();
  const gfxRasterState& st = draw.state;
  const uint32_t base = draw.vertexBase;
  const gfxRasterVertex* v = m_Vertices.data() + base;
  int rowTop = st.clipTop, rowBottom = st.clipBottom - 1, width = st.clipRight - st.clipLeft;
  uint32_t plan = kNoPlan;
  int64_t work = !st.texture ? 1 : st.minLinear || st.magLinear ? kFilteredCost : kSampledCost;
  bool planned = false;
  if (kind == Kind::Quad) {
    // Set up once here, not in every band it reaches; a rectangle's plan
    // holds its exact rows and columns.
    const gfxQuadPlan q = gfxPlanQuad(st, v[a], v[b], v[c], v[d]);
    if (q.kind == gfxQuadPlan::Kind::Empty) return;
    if (q.kind != gfxQuadPlan::Kind::Walk) {
      rowTop = q.y0, rowBottom = q.y1, width = q.n;
      plan = uint32_t(m_Plans.size());
      m_Plans.push_back(q);
      planned = true;
      if (q.kind == gfxQuadPlan::Kind::Fill || q.kind == gfxQuadPlan::Kind::Blit) work = 1;
    }
  }
  if (!planned) {
    const int n = kind == Kind::Quad ? 4 : kind == Kind::Triangle ? 3 : 2;
    const uint32_t k[4] = {a, b, c, d};
    float top = v[a].y, bottom = top, left = v[a].x, right = left;
    for (int i = 1; i < n; ++i) {
      const gfxRasterVertex& w = v[k[i]];
      top = std::min(top, w.y), bottom = std::max(bottom, w.y);
      left = std::min(left, w.x), right = std::max(right, w.x);
    }
    // NaN or far outside: every row. Truncation widens by a row or column
    // at most, and costs less than rounding down and up.
    if (top > -1e7f && bottom < 1e7f && left > -1e7f && right < 1e7f) {
      rowTop = std::max(rowTop, int(top) - 2);
      rowBottom = std::min(rowBottom, int(bottom) + 2);
      width = std::min(st.clipRight, int(right) + 2) - std::max(st.clipLeft, int(left) - 2);
    }
    if (rowTop > rowBottom || width <= 0) return;  // nothing of it is inside
  }
  const int64_t pixels = int64_t(rowBottom - rowTop + 1) * width;
  m_Pixels += pixels;
  m_Work += pixels * work;
  draw.top = std::min(draw.top, rowTop);
  draw.bottom = std::max(draw.bottom, rowBottom);
  // Written field by field: a whole record built aside and copied would
  // wait on its own narrow stores.
  Primitive& p = m_Primitives.emplace_back();
  p.kind = kind;
  p.k[0] = base + a, p.k[1] = base + b, p.k[2] = base + c, p.k[3] = base + d;
  p.top = rowTop;
  p.bottom = rowBottom;
  p.plan = plan;
  draw.end = uint32_t(m_Primitives.size());
}

void gfxDrawQueue::Use(gfxSurface* surface, gfxQueuedUse use) {
  const gfxQueuedUse was = surface->QueuedUse();
  if (was == gfxQueuedUse::None) m_Used.push_back(surface);
  if (use > was) surface->SetQueuedUse(use);
}

void gfxDrawQueue::DrawBand(int top, int bottom, bool fill) const {
  const gfxRasterVertex* v = m_Vertices.data();
  bool filled = !fill;
  for (const Draw& d : m_Draws) {
    if (d.top >= bottom || d.bottom < top) continue;
    gfxRasterState bs = d.state;
    bs.clipTop = std::max(bs.clipTop, top);
    bs.clipBottom = std::min(bs.clipBottom, bottom);
    for (uint32_t i = d.first; i < d.end; ++i) {
      const Primitive& p = m_Primitives[i];
      if (p.top >= bottom || p.bottom < top) continue;
      // The clear's rows are written just before the first draw reaches them.
      if (!filled) m_Target->FillPendingRows(top, bottom), filled = true;
      switch (p.kind) {
        case Kind::Quad:
          if (p.plan != kNoPlan)
            gfxRasterPlannedQuad(bs, m_Plans[p.plan], v[p.k[0]], v[p.k[1]], v[p.k[2]], v[p.k[3]]);
          else
            gfxRasterQuad(bs, v[p.k[0]], v[p.k[1]], v[p.k[2]], v[p.k[3]]);
          break;
        case Kind::Triangle:
          gfxRasterTriangle(bs, v[p.k[0]], v[p.k[1]], v[p.k[2]]);
          break;
        case Kind::Line:
          gfxRasterLine(bs, v[p.k[0]], v[p.k[1]]);
          break;
      }
    }
  }
}

bool gfxDrawQueue::FirstDrawOverwrites(gfxRect& covered) const {
  // Draws whose primitives were all culled queued nothing.
  const auto d = std::find_if(m_Draws.begin(), m_Draws.end(),
                              [](const Draw& draw) { return draw.first != draw.end; });
  if (d == m_Draws.end()) return false;
  const Primitive& p = m_Primitives[d->first];
  if (p.kind != Kind::Quad || p.plan == kNoPlan) return false;
  const gfxQuadPlan& plan = m_Plans[p.plan];
  if (!gfxPlanOverwrites(d->state, plan)) return false;
  covered = {plan.x0, plan.y0, plan.x0 + plan.n, plan.y1 + 1};
  return true;
}

int gfxDrawQueue::ThreadsFor(int64_t work, int threads) {
  return int(std::clamp<int64_t>(work / kWorkPerThread, 1, std::max(1, threads)));
}

int gfxDrawQueue::Flush(gfxRasterPool* pool, int threads, int bandRows) {
  int woken = 0;
  int top = INT_MAX, bottom = INT_MIN;
  for (const Draw& d : m_Draws) top = std::min(top, d.top), bottom = std::max(bottom, d.bottom);
  if (top <= bottom) {
    const bool fill = m_Target->HasPendingFill();
    const int rows = bottom - top + 1;
    const int64_t work =
        m_Work + (fill ? int64_t(rows) * m_Target->Width() / kClearCostDivisor : 0);
    const int used = bandRows > 0 ? threads : ThreadsFor(work, threads);
    const int cacheRows = int(std::max<int64_t>(1, kBandBytes / (int64_t(m_Target->Width()) * 4)));
    // One thread gains from bands only where a pending clear or the draws
    // pile up on the same rows; elsewhere the primitives cut by the bands
    // cost more.
    const bool piled = fill || m_Pixels > 2 * int64_t(rows) * m_Target->Width();
    const int perThread = used > 1 ? (rows + used * 4 - 1) / (used * 4) : rows;
    const int height = bandRows > 0          ? bandRows
                       : used == 1 && !piled ? rows
                                             : std::max(16, std::min(cacheRows, perThread));
    const int bands = (rows + height - 1) / height;
    auto band = [&](int b) {
      const int from = top + b * height;
      DrawBand(from, std::min(bottom + 1, from + height), fill);
    };
    if (pool && used > 1 && bands > 1)
      woken = pool->Run(bands, band, used);
    else
      for (int b = 0; b < bands; ++b) band(b);
    // Once every row is written, later draws go the plain way.
    if (fill && !m_Target->RowsPending(0, m_Target->Height())) m_Target->FinishPendingFill();
  }
  for (gfxSurface* s : m_Used) s->SetQueuedUse(gfxQueuedUse::None);
  m_Used.clear();
  m_Draws.clear();
  m_Primitives.clear();
  m_Plans.clear();
  m_VertexCount = 0;
  m_Pixels = 0;
  m_Work = 0;
  m_Target = nullptr;
  return woken;
}
