/*
 * Turns each quad once into a Step, a ready set of pixman arguments, and replays the steps for
 * every frame. With one thread the object draws into its own m_Target. With more, the outer object
 * holds only the pixels, the barriers and the workers, while a band renderer per thread writes its
 * own rows of that buffer. Each frame passes m_Start, where all threads set off together, and
 * m_Done, where the caller waits for the last band. The first problem found in a band becomes the
 * outer object's problem.
 */
#include "PixmanFrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The first pixel whose centre is at or right of an edge at x (engine
// coordinates: pixel i's centre is at i + 0.5).
int FirstCentre(float x) { return int(std::ceil(x - 0.5f)); }

// Widens 8 bits to 16 so that full stays full: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080. It
// does not premultiply; callers do that where pixman expects it.
pixman_color_t Wide(uint32_t argb) {
  auto w = [argb](int shift) { return uint16_t(((argb >> shift) & 0xFF) * 0x101); };
  return {w(16), w(8), w(0), w(24)};
}

}  // namespace

PixmanFrameRenderer::PixmanFrameRenderer(const FrameScene& scene, int threads)
    : m_Scene(scene), m_Target(size_t(scene.width) * scene.height), m_Bottom(scene.height) {
  if (threads <= 1) {
    m_TargetImage = pixman_image_create_bits(PIXMAN_x8r8g8b8, scene.width, scene.height,
                                             m_Target.data(), scene.width * 4);
    Prepare();
    return;
  }
  for (int i = 0; i < threads; ++i) {
    // One band's bottom is the next one's top by the same formula, so no row is missed or shared:
    // 10 rows on 3 threads give 0..3, 3..6 and 6..10.
    const int top = scene.height * i / threads, bottom = scene.height * (i + 1) / threads;
    m_Bands.push_back(std::unique_ptr<PixmanFrameRenderer>(
        new PixmanFrameRenderer(scene, m_Target.data(), top, bottom)));
    if (m_Problem.empty()) m_Problem = m_Bands.back()->Problem();
  }
  // Each barrier counts the caller as well as the threads - 1 workers, and both must exist before
  // a worker starts.
  m_Start = std::make_unique<std::barrier<>>(threads);
  m_Done = std::make_unique<std::barrier<>>(threads);
  for (int i = 1; i < threads; ++i)
    m_Workers.emplace_back([this, i] {
      for (;;) {
        m_Start->arrive_and_wait();
        // Tested right after the start barrier, so a stopping worker never reaches m_Done, where
        // nobody would meet it.
        if (m_Stop) return;
        m_Bands[size_t(i)]->DrawBand();
        m_Done->arrive_and_wait();
      }
    });
}

PixmanFrameRenderer::PixmanFrameRenderer(const FrameScene& scene, uint32_t* target, int top,
                                         int bottom)
    : m_Scene(scene), m_Top(top), m_Bottom(bottom) {
  // The image starts at the band's first row but keeps the full frame's row length; the memory
  // belongs to the outer object.
  m_TargetImage = pixman_image_create_bits(PIXMAN_x8r8g8b8, scene.width, bottom - top,
                                           target + size_t(top) * scene.width, scene.width * 4);
  Prepare();
}

// Each band builds its own images, because DrawBand sets transforms on them and sharing them
// between threads would race.
void PixmanFrameRenderer::Prepare() {
  const FrameScene& scene = m_Scene;
  for (const SceneTexture& t : scene.textures) {
    std::vector<uint32_t> pixels;
    pixman_image_t* image = nullptr;
    if (t.glyphs) {
      // Glyphs as pixman draws text: their alpha as an A8 mask (rows of 4n bytes).
      const int stride = (t.width + 3) / 4 * 4;
      pixels.assign(size_t(stride / 4) * t.height, 0);
      auto* bytes = reinterpret_cast<uint8_t*>(pixels.data());
      for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
          bytes[size_t(y) * stride + x] = uint8_t(t.texels[size_t(y) * t.width + x] >> 24);
      // pixman borrows this memory. When m_Pixels grows, the inner vectors are moved and keep
      // their storage, so earlier images stay valid.
      m_Pixels.push_back(std::move(pixels));
      image =
          pixman_image_create_bits(PIXMAN_a8, t.width, t.height, m_Pixels.back().data(), stride);
    } else {
      for (uint32_t p : t.texels) pixels.push_back(Premultiply(p));
      m_Pixels.push_back(std::move(pixels));
      image = pixman_image_create_bits(t.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, t.width,
                                       t.height, m_Pixels.back().data(), t.width * 4);
      pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
      // Opaque pictures stretched over the screen clamp at their edges as the
      // device does; sprites are transparent outside.
      if (t.opaque) pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
    }
    m_Textures.push_back(Own(image));
  }
  for (const SceneQuad& q : scene.quads) {
    Step step;
    if (!Prepare(q, step)) {
      m_Problem = "a quad pixman cannot draw";
      return;
    }
    m_Steps.push_back(step);
  }
}

PixmanFrameRenderer::~PixmanFrameRenderer() {
  if (!m_Workers.empty()) {
    // The flag is set before the barrier releases the workers, so they see it on waking; clearing
    // the vector then joins them before any band is destroyed.
    m_Stop = true;
    m_Start->arrive_and_wait();
    m_Workers.clear();
  }
  for (pixman_image_t* image : m_Owned) pixman_image_unref(image);
  if (m_TargetImage) pixman_image_unref(m_TargetImage);
}

pixman_image_t* PixmanFrameRenderer::Own(pixman_image_t* image) {
  m_Owned.push_back(image);
  return image;
}

// With component alpha each colour channel of the mask scales its own source channel; otherwise
// only the mask's alpha counts.
pixman_image_t* PixmanFrameRenderer::Solid(uint32_t argb, bool componentAlpha) {
  const pixman_color_t c = Wide(Premultiply(argb));
  pixman_image_t* image = Own(pixman_image_create_solid_fill(&c));
  if (componentAlpha) pixman_image_set_component_alpha(image, 1);
  return image;
}

// Chooses the cheapest form for a quad: box fill, gradient, glyph mask, plain composite or
// transformed composite. Returns false for shapes none of them covers, and the step must then not
// be used.
bool PixmanFrameRenderer::Prepare(const SceneQuad& q, Step& s) {
  const QuadShape shape = ShapeOf(q);
  s.op = q.blend == SceneBlend::Add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
  // The pixels whose centres the quad covers, or its bounding box.
  const float x0 = std::min({q.x[0], q.x[1], q.x[2], q.x[3]});
  const float x1 = std::max({q.x[0], q.x[1], q.x[2], q.x[3]});
  const float y0 = std::min({q.y[0], q.y[1], q.y[2], q.y[3]});
  const float y1 = std::max({q.y[0], q.y[1], q.y[2], q.y[3]});
  s.x = FirstCentre(x0);
  s.y = FirstCentre(y0);
  // Counts covered pixel centres: a quad from 0.5 to 2.5 starts at 0, ends before 2 and is 2 wide.
  // Quads that share an edge therefore never both draw a pixel.
  s.width = FirstCentre(x1) - s.x;
  s.height = FirstCentre(y1) - s.y;
  if (q.texture < 0) {
    if (!shape.axisAligned) return false;
    if (shape.flatColour) {
      s.fill = true;
      s.fillColour = Wide(Premultiply(q.colour[0]));
      return true;
    }
    if (!shape.verticalGradient) return false;
    pixman_point_fixed_t p1 = {0, pixman_double_to_fixed(q.y[0])};
    pixman_point_fixed_t p2 = {0, pixman_double_to_fixed(q.y[2])};
    // The colours are not premultiplied here, as pixman applies the alpha itself after
    // interpolating between the stops.
    const pixman_gradient_stop_t stops[2] = {{0, Wide(q.colour[0])},
                                             {pixman_fixed_1, Wide(q.colour[2])}};
    s.source = Own(pixman_image_create_linear_gradient(&p1, &p2, stops, 2));
    s.sourceX = s.x, s.sourceY = s.y;
    return true;
  }
  const SceneTexture& t = m_Scene.textures[size_t(q.texture)];
  pixman_image_t* texture = m_Textures[size_t(q.texture)];
  if (t.glyphs) {
    // Text: a solid colour through the glyph's A8 mask, one to one.
    if (!shape.axisAligned || !shape.flatColour) return false;
    s.source = Solid(q.colour[0], false);
    s.mask = texture;
    // The texel at corner 0, moved by the distance from that corner's pixel to the leftmost one,
    // which is 0 when corner 0 is on the left.
    s.maskX = int(std::lround(q.u[0] * float(t.width))) + s.x - FirstCentre(q.x[0]);
    s.maskY = int(std::lround(q.v[0] * float(t.height))) + s.y - FirstCentre(q.y[0]);
    return true;
  }
  if (!shape.flatColour) return false;
  s.source = texture;
  if (q.colour[0] != 0xFFFFFFFFu) {
    // A tint multiplies every channel: a solid mask, per component when coloured.
    const bool white = (q.colour[0] & 0xFFFFFF) == 0xFFFFFF;
    s.mask = Solid(q.colour[0], !white);
  }
  // The texel position of a point: affine through corners 0, 1 and 3.
  const double ax = q.x[1] - q.x[0], ay = q.y[1] - q.y[0];
  const double bx = q.x[3] - q.x[0], by = q.y[3] - q.y[0];
  const double det = ax * by - ay * bx;
  // Corners 0, 1 and 3 on one line have no inverse mapping.
  if (det == 0) return false;
  const double au = (q.u[1] - q.u[0]) * t.width, av = (q.v[1] - q.v[0]) * t.height;
  const double bu = (q.u[3] - q.u[0]) * t.width, bv = (q.v[3] - q.v[0]) * t.height;
  // (x, y) - corner 0 = s * a + r * b; texel = corner 0's texel + s * a_uv + r * b_uv.
  const double sx = by / det, sy = -bx / det, rx = -ay / det, ry = ax / det;
  // For an upright quad 100 wide at x = 10 that shows 50 texels from 0, m00 is 0.5 and u0 is -5,
  // so x = 10 gives texel 0 and x = 110 gives 50.
  const double m00 = sx * au + rx * bu, m01 = sy * au + ry * bu;
  const double m10 = sx * av + rx * bv, m11 = sy * av + ry * bv;
  const double u0 = q.u[0] * t.width - m00 * q.x[0] - m01 * q.y[0];
  const double v0 = q.v[0] * t.height - m10 * q.x[0] - m11 * q.y[0];
  const bool unit = m00 == 1 && m01 == 0 && m10 == 0 && m11 == 1;
  if (unit && u0 == std::floor(u0) && v0 == std::floor(v0)) {
    // Whole texels one to one: a plain composite.
    s.sourceX = s.x + int(u0);
    s.sourceY = s.y + int(v0);
    if (s.mask) s.maskX = s.maskY = 0;
    return true;
  }
  s.transformed = true;
  pixman_transform_init_identity(&s.transform);
  // pixman's transform leads from destination to source, which is the direction computed above, so
  // nothing is inverted.
  s.transform.matrix[0][0] = pixman_double_to_fixed(m00);
  s.transform.matrix[0][1] = pixman_double_to_fixed(m01);
  s.transform.matrix[0][2] = pixman_double_to_fixed(u0);
  s.transform.matrix[1][0] = pixman_double_to_fixed(m10);
  s.transform.matrix[1][1] = pixman_double_to_fixed(m11);
  s.transform.matrix[1][2] = pixman_double_to_fixed(v0);
  s.sourceX = s.x, s.sourceY = s.y;
  return true;
}

void PixmanFrameRenderer::Draw() {
  if (m_Bands.empty()) {
    DrawBand();
    return;
  }
  m_Start->arrive_and_wait();
  m_Bands[0]->DrawBand();
  m_Done->arrive_and_wait();
}

void PixmanFrameRenderer::DrawBand() {
  // Frame rows top..bottom-1 are the band's image's rows from 0.
  const pixman_box32_t all = {0, 0, m_Scene.width, m_Bottom - m_Top};
  const pixman_color_t clear = Wide(m_Scene.clearColour);
  pixman_image_fill_boxes(PIXMAN_OP_SRC, m_TargetImage, &clear, 1, &all);
  for (const Step& s : m_Steps) {
    if (s.y >= m_Bottom || s.y + s.height <= m_Top) continue;
    if (s.fill) {
      // Cut to the band by hand: with m_Top 100, a fill of rows 90..120 becomes rows 0..20, if the
      // band reaches that far.
      const pixman_box32_t box = {s.x, std::max(s.y, m_Top) - m_Top, s.x + s.width,
                                  std::min(s.y + s.height, m_Bottom) - m_Top};
      pixman_image_fill_boxes(s.op, m_TargetImage, &s.fillColour, 1, &box);
      continue;
    }
    // pixman clips the composite to the band, moving the source with it.
    pixman_image_set_transform(s.source, s.transformed ? &s.transform : nullptr);
    pixman_image_composite32(s.op, s.source, s.mask, m_TargetImage, s.sourceX, s.sourceY, s.maskX,
                             s.maskY, s.x, s.y - m_Top, s.width, s.height);
  }
}
