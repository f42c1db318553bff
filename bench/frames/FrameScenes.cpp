/*
 * Builds synthetic frames entirely from arithmetic, so no image files are needed. MakeFrameScene
 * sets the name and size, then hands the scene to the builder for its kind, which adds textures
 * and appends quads that name them by index. Quads are meant to be drawn in list order, so
 * backgrounds go in first and a closing fade last. Random positions come from a ScenePlacer with a
 * fixed seed, so adding, removing or reordering a draw of a number moves what is placed after it.
 * ShapeOf and PixelExact classify a single quad from its corners.
 */
#include "FrameScenes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBackWidth = 1024, kBackHeight = 768;

// The same pseudo-random numbers for every renderer: 0 <= Next() < 1.
class ScenePlacer {
 public:
  explicit ScenePlacer(uint32_t seed) : m_Seed(seed) {}
  float Next() {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. Seed 7 becomes
    // 4029102, whose bits from 16 up are 61, so the first number is 61 / 32768, about 0.0019.
    m_Seed = m_Seed * 214013u + 2531011u;
    return float((m_Seed >> 16) & 0x7FFF) / 32768.0f;
  }
  // Gives 0 to n - 1 for n of at least 1; the min guards against the product rounding up to n.
  int Below(int n) { return std::min(n - 1, int(Next() * float(n))); }

 private:
  uint32_t m_Seed;
};

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// Fills the texture by calling texel(x, y) for each position, and derives the opaque flag from the
// alphas returned, so a texel function need not declare it.
template <class Texel>
SceneTexture MakeTexture(int width, int height, Texel texel) {
  SceneTexture t;
  t.width = width;
  t.height = height;
  t.texels.resize(size_t(width) * height);
  bool opaque = true;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t p = texel(x, y);
      t.texels[size_t(y) * width + x] = p;
      opaque = opaque && (p >> 24) == 0xFF;
    }
  t.opaque = opaque;
  return t;
}

// Alpha of a soft disc of radius 1 around the centre of a side x side square.
float Disc(int x, int y, int side, float solid) {
  const float half = side / 2.0f;
  // Distances are taken from texel centres, hence the 0.5. With side 4 and solid 0, texel (1, 1)
  // lies at r = 0.35 and gets about 0.65, while corner (0, 0) lies at 1.06 and gets 0.
  const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
  return r >= 1 ? 0.0f : r < solid ? 1.0f : (1 - r) / (1 - solid);
}

// Made at a fixed 1024x768 and stretched by AddBackground, so it maps texel to pixel only in a
// scene of that size.
SceneTexture Background() {
  return MakeTexture(kBackWidth, kBackHeight, [](int x, int y) {
    return Argb(255, x * 255 / kBackWidth, (x ^ y) & 0xFF, y * 255 / kBackHeight);
  });
}

SceneTexture RoundSprite(int side, float solid, uint32_t blue) {
  return MakeTexture(side, side, [=](int x, int y) {
    const uint32_t a = uint32_t(Disc(x, y, side, solid) * 255);
    return Argb(a, x * 255 / side, y * 255 / side, blue);
  });
}

// rgb must have a zero top byte, because the alpha is ORed over it.
SceneTexture Particle(int side, uint32_t rgb) {
  return MakeTexture(
      side, side, [=](int x, int y) { return uint32_t(Disc(x, y, side, 0.0f) * 255) << 24 | rgb; });
}

// A 400x300 panel: a patterned middle with holes, edges fading over 24
// texels, a transparent outermost texel.
SceneTexture Layer(int variant) {
  constexpr int w = 400, h = 300;
  return MakeTexture(w, h, [=](int x, int y) {
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0u;
    const float edge = float(std::min({x, y, w - 1 - x, h - 1 - y})) / 24.0f;
    float a = std::min(1.0f, edge);
    // Cells are 40x30 texels; variant shifts which diagonal runs of cells are thinned, so the
    // three layers differ.
    if (((x / 40) + (y / 30) + variant) % 5 == 0) a *= 0.35f;  // a thinner patch
    const uint32_t r = uint32_t(80 + variant * 60 + x * 100 / w) & 0xFF;
    return Argb(uint32_t(a * 255), r, 40 + y * 150 / h, 200 - variant * 50);
  });
}

// An object of a hidden-object scene: a rounded shape with a soft rim.
SceneTexture Object(int width, int height, int variant) {
  return MakeTexture(width, height, [=](int x, int y) {
    const float dx = (x + 0.5f - width / 2.0f) / (width / 2.0f);
    const float dy = (y + 0.5f - height / 2.0f) / (height / 2.0f);
    // Odd variants measure by the larger axis and give a rectangle, even ones an ellipse; either
    // way p reaches 1 at the outline.
    const float p = variant % 2 ? std::max(std::abs(dx), std::abs(dy)) : std::hypot(dx, dy);
    const float a = p >= 1 ? 0.0f : p < 0.85f ? 1.0f : (1 - p) / 0.15f;
    const uint32_t stripe = ((x + y * variant) / 6) % 2 ? 40 : 0;
    return Argb(uint32_t(a * 255), 60 + variant * 15 + stripe, 180 - variant * 10, 90 + stripe);
  });
}

// Glyph cells of the bitmap font atlas: glyphs of the game's size, 6 to 12
// pixels wide (by glyph) and 16 tall, in cells of a power of two so that
// every texture coordinate is exact in float.
constexpr int kCellWidth = 16, kCellHeight = 16, kAtlasColumns = 16, kAtlasRows = 8;
int GlyphWidth(int glyph) { return 6 + glyph % 7; }

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  // Clamping t keeps the nearest point between the two ends. The ends must differ, or the division
  // is by zero; GlyphAtlas skips pairs of equal points before calling.
  const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

// White glyph shapes of strokes picked per glyph, antialiased.
SceneTexture GlyphAtlas() {
  constexpr int w = kCellWidth * kAtlasColumns, h = kCellHeight * kAtlasRows;
  return MakeTexture(w, h, [](int x, int y) {
    const int glyph = (y / kCellHeight) * kAtlasColumns + x / kCellWidth;
    const float px = float(x % kCellWidth) + 0.5f, py = float(y % kCellHeight) + 0.5f;
    // Strokes on a 3x3 grid of points inside the glyph's width.
    const float w = float(GlyphWidth(glyph));
    // The 1.5 inset keeps strokes inside the glyph's width: the first texel centre past it is at
    // least 2 away, where alpha is already 0.
    const float gx[3] = {1.5f, w / 2, w - 1.5f}, gy[3] = {3.0f, 8.0f, 13.0f};
    uint32_t bits = uint32_t(glyph) * 2654435761u;
    float d = 100.0f;
    // The shift sits in the loop header so that it also runs when a stroke is skipped. Glyph 1
    // first gets points 7 and 7, which is skipped, then 6 and 8, a line along the bottom row.
    // Glyph 0 has no bits set, skips all three strokes and stays blank.
    for (int s = 0; s < 3; ++s, bits >>= 7) {
      const int a = int(bits % 9), b = int((bits / 9) % 9);
      if (a == b) continue;
      d = std::min(d, SegmentDistance(px, py, gx[a % 3], gy[a / 3], gx[b % 3], gy[b / 3]));
    }
    const float alpha = std::clamp(1.8f - d, 0.0f, 1.0f);
    // Clear texels stay white too, so filtering across an edge changes only the alpha.
    return uint32_t(alpha * 255) << 24 | 0x00FFFFFFu;
  });
}

// Corners run top left, top right, bottom right, bottom left. Gradient, ShapeOf and PixelExact
// depend on this order.
SceneQuad Rectangle(float x0, float y0, float x1, float y1, int texture, uint32_t colour,
                    SceneBlend blend, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
  SceneQuad q;
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    q.x[i] = xs[i], q.y[i] = ys[i], q.u[i] = us[i], q.v[i] = vs[i];
    q.colour[i] = colour;
  }
  q.texture = texture;
  q.blend = blend;
  return q;
}

// A quad of side * scale turned by angle around (cx, cy).
SceneQuad Turned(float cx, float cy, float side, float angle, float scale, int texture,
                 uint32_t colour, SceneBlend blend) {
  SceneQuad q = Rectangle(0, 0, 0, 0, texture, colour, blend);
  const float c = std::cos(angle), s = std::sin(angle);
  const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    const float x = corner[i][0] * side / 2 * scale, y = corner[i][1] * side / 2 * scale;
    q.x[i] = cx + x * c - y * s;
    q.y[i] = cy + x * s + y * c;
  }
  return q;
}

constexpr int kColours = 16;
uint32_t ParticleColour(int i) {
  static const uint32_t colours[kColours] = {0xFFFF8040u, 0xC0FFFF80u, 0xFF40C0FFu, 0x80FFFFFFu,
                                             0xFFFF4040u, 0xE080FF80u, 0xFFC080FFu, 0xA0FFFF00u,
                                             0xFF00FFFFu, 0xD0FF8000u, 0xFFFFFFFFu, 0x90A0A0FFu,
                                             0xFF80FF40u, 0xB0FF60A0u, 0xFF6060FFu, 0xC0FFD0A0u};
  return colours[i % kColours];
}

const uint32_t kTextColours[3] = {0xFFFFFFFFu, 0xFFFFD040u, 0xFF80C0FFu};

// Lines of glyphs from (left, top), wrapping before right; a colour per word.
void AddText(FrameScene& scene, int atlas, int count, float left, float top, float right,
             ScenePlacer& p) {
  float x = left, y = top;
  int colour = 0;
  const float du = 1.0f / kAtlasColumns, dv = 1.0f / kAtlasRows;
  for (int i = 0; i < count; ++i) {
    if (p.Below(6) == 0) {  // a space ends a word
      x += 6;
      colour = (colour + 1) % 3;
    }
    // The glyph is not picked yet, so the test uses the full cell width, which no glyph exceeds.
    // Nothing limits y: the caller must leave room below.
    if (x + float(kCellWidth) > right) {
      x = left;
      y += kCellHeight + 4;
    }
    const int glyph = p.Below(kAtlasColumns * kAtlasRows);
    const int width = GlyphWidth(glyph);
    // Glyph 37 is in column 5, row 2 and 8 wide: u = 0.3125, v = 0.25, uw = 8 / 256 = 0.03125. The
    // quad is as wide as the texels it shows, so text from a whole-pixel start maps one to one.
    const float u = float(glyph % kAtlasColumns) * du, v = float(glyph / kAtlasColumns) * dv;
    const float uw = float(width) / float(kCellWidth * kAtlasColumns);
    scene.quads.push_back(Rectangle(x, y, x + float(width), y + kCellHeight, atlas,
                                    kTextColours[colour], SceneBlend::Alpha, u, v, u + uw, v + dv));
    x += float(width);
  }
}

void AddBackground(FrameScene& scene) {
  scene.textures.push_back(Background());
  const int t = int(scene.textures.size()) - 1;
  scene.quads.push_back(
      Rectangle(0, 0, float(scene.width), float(scene.height), t, 0xFFFFFFFFu, SceneBlend::Alpha));
}

int AddTexture(FrameScene& scene, SceneTexture texture) {
  scene.textures.push_back(std::move(texture));
  return int(scene.textures.size()) - 1;
}

void Reference(FrameScene& scene) {
  constexpr int kSprites = 200, kSpriteSide = 128, kParticles = 2000, kParticleSide = 32;
  AddBackground(scene);
  const int sprite = AddTexture(scene, RoundSprite(kSpriteSide, 0.7f, 0xA0));
  SceneTexture particle = Particle(kParticleSide, 0xFFE0C0);
  const int dot = AddTexture(scene, std::move(particle));
  ScenePlacer p(7);
  const float w = float(scene.width), h = float(scene.height);
  for (int i = 0; i < kSprites; ++i) {
    // Floor puts sprites on whole pixels at their own size, and subtracting the side keeps them
    // inside any scene larger than a sprite.
    const float x = std::floor(p.Next() * (w - kSpriteSide)),
                y = std::floor(p.Next() * (h - kSpriteSide));
    scene.quads.push_back(
        Rectangle(x, y, x + kSpriteSide, y + kSpriteSide, sprite, 0xFFFFFFFFu, SceneBlend::Alpha));
  }
  for (int i = 0; i < kParticles; ++i) {
    const float x = std::floor(p.Next() * (w - kParticleSide - 1)),
                y = std::floor(p.Next() * (h - kParticleSide - 1));
    scene.quads.push_back(Rectangle(x, y, x + kParticleSide, y + kParticleSide, dot,
                                    ParticleColour(i), SceneBlend::Add));
  }
}

void RotatedSprites(FrameScene& scene) {
  constexpr int kSprites = 2000, kSide = 64;
  const int sprite = AddTexture(scene, RoundSprite(kSide, 0.8f, 0x80));
  ScenePlacer p(1);
  const float w = float(scene.width), h = float(scene.height);
  for (int i = 0; i < kSprites; ++i) {
    const float cx = std::floor(p.Next() * (w - kSide)) + kSide / 2;
    const float cy = std::floor(p.Next() * (h - kSide)) + kSide / 2;
    // Separate declarators fix the order of the draws; between function arguments it would be
    // unspecified. Scale stays within 0.8 to 1.2, so turned corners can reach past the screen's
    // edge.
    const float angle = p.Next() * 6.2831853f, scale = 0.8f + p.Next() * 0.4f;
    scene.quads.push_back(
        Turned(cx, cy, kSide, angle, scale, sprite, 0xFFFFFFFFu, SceneBlend::Alpha));
  }
}

void Layers(FrameScene& scene, bool subpixel) {
  constexpr int kLayers = 30, kLayerWidth = 400, kLayerHeight = 300;
  AddBackground(scene);
  int layer[3];
  for (int v = 0; v < 3; ++v) layer[v] = AddTexture(scene, Layer(v));
  ScenePlacer p(11);
  const float w = float(scene.width), h = float(scene.height);
  for (int i = 0; i < kLayers; ++i) {
    float x = std::floor(p.Next() * (w - kLayerWidth)),
          y = std::floor(p.Next() * (h - kLayerHeight));
    // Drawn even when unused, so both kinds of layer frame take the same numbers and differ only
    // by the fractions added.
    const float fx = p.Next(), fy = p.Next();
    if (subpixel) x += fx, y += fy;
    scene.quads.push_back(Rectangle(x, y, x + kLayerWidth, y + kLayerHeight, layer[i % 3],
                                    0xFFFFFFFFu, SceneBlend::Alpha));
  }
}

void Glyphs(FrameScene& scene) {
  const int atlas = AddTexture(scene, GlyphAtlas());
  scene.textures[size_t(atlas)].glyphs = true;
  ScenePlacer p(5);
  AddText(scene, atlas, 2000, 8, 8, float(scene.width) - 8, p);
}

void Gradient(FrameScene& scene) {
  SceneQuad q = Rectangle(0, 0, float(scene.width), float(scene.height), -1, 0, SceneBlend::Alpha);
  // Corners 0 and 1 are the top edge, 2 and 3 the bottom. Alpha 0xC0 lets about a quarter of the
  // clear colour show through.
  q.colour[0] = q.colour[1] = 0xC0203A68u;
  q.colour[2] = q.colour[3] = 0xC0E0904Au;
  scene.clearColour = 0xFF405060u;
  scene.quads.push_back(q);
}

void Fade(FrameScene& scene) {
  scene.clearColour = 0xFF405060u;
  scene.quads.push_back(
      Rectangle(0, 0, float(scene.width), float(scene.height), -1, 0x80000000u, SceneBlend::Alpha));
}

void HiddenObject(FrameScene& scene) {
  constexpr int kObjects = 150, kObjectKinds = 12, kParticles = 3000, kGlyphs = 200;
  AddBackground(scene);
  int objects[kObjectKinds];
  for (int k = 0; k < kObjectKinds; ++k)
    objects[k] = AddTexture(scene, Object(48 + k * 15, 40 + (k * 37) % 180, k));
  const int dot = AddTexture(scene, Particle(32, 0xFFF0D0));
  const int atlas = AddTexture(scene, GlyphAtlas());
  scene.textures[size_t(atlas)].glyphs = true;
  ScenePlacer p(3);
  const float w = float(scene.width), h = float(scene.height);
  for (int i = 0; i < kObjects; ++i) {
    const int k = p.Below(kObjectKinds);
    // This reference holds only because the loop adds no textures.
    const SceneTexture& t = scene.textures[size_t(objects[k])];
    const float x = std::floor(p.Next() * (w - float(t.width)));
    const float y = std::floor(p.Next() * (h - float(t.height)));
    scene.quads.push_back(Rectangle(x, y, x + float(t.width), y + float(t.height), objects[k],
                                    0xFFFFFFFFu, SceneBlend::Alpha));
  }
  for (int i = 0; i < kParticles; ++i) {
    // Sides of 10 to 26 shrink the 32-texel dot, and the positions are not floored, so these
    // particles need filtering.
    const float side = 10 + p.Next() * 16;
    const float x = p.Next() * (w - side - 1), y = p.Next() * (h - side - 1);
    scene.quads.push_back(
        Rectangle(x, y, x + side, y + side, dot, ParticleColour(i), SceneBlend::Add));
  }
  AddText(scene, atlas, kGlyphs, 40, h - 120, w - 40, p);
  // Last in the list, so it darkens everything drawn before it.
  scene.quads.push_back(Rectangle(0, 0, w, h, -1, 0x60000000u, SceneBlend::Alpha));
}

}  // namespace

QuadShape ShapeOf(const SceneQuad& q) {
  QuadShape s;
  // Exact comparison works because Rectangle copies shared edges from one value; Turned computes
  // each corner, and at a general angle they differ.
  s.axisAligned = q.x[0] == q.x[3] && q.x[1] == q.x[2] && q.y[0] == q.y[1] && q.y[2] == q.y[3] &&
                  q.u[0] == q.u[3] && q.u[1] == q.u[2] && q.v[0] == q.v[1] && q.v[2] == q.v[3];
  s.flatColour =
      q.colour[0] == q.colour[1] && q.colour[1] == q.colour[2] && q.colour[2] == q.colour[3];
  // A flat quad satisfies this too, so test flatColour first where the two are handled apart.
  s.verticalGradient = q.colour[0] == q.colour[1] && q.colour[2] == q.colour[3];
  return s;
}

// The size in texels must equal the size in pixels, and both must start on whole values. The
// background passes on a 1024x768 quad but fails on 1920x1080, as 1 * 1024 is not 1920. t must be
// the quad's own texture.
bool PixelExact(const SceneQuad& q, const SceneTexture& t) {
  if (!ShapeOf(q).axisAligned) return false;
  const float w = q.x[1] - q.x[0], h = q.y[3] - q.y[0];
  auto whole = [](float f) { return f == std::floor(f); };
  return whole(q.x[0]) && whole(q.y[0]) && whole(w) && whole(h) &&
         (q.u[1] - q.u[0]) * float(t.width) == w && (q.v[3] - q.v[0]) * float(t.height) == h &&
         whole(q.u[0] * float(t.width)) && whole(q.v[0] * float(t.height));
}

const char* FrameKindName(FrameKind kind) {
  switch (kind) {
    case FrameKind::Reference:
      return "reference";
    case FrameKind::RotatedSprites:
      return "a_rotated_sprites";
    case FrameKind::Layers:
      return "b_layers";
    case FrameKind::SubpixelLayers:
      return "b_layers_subpixel";
    case FrameKind::Glyphs:
      return "c_glyphs";
    case FrameKind::Gradient:
      return "d_gradient";
    case FrameKind::Fade:
      return "d_fade";
    case FrameKind::HiddenObject:
      return "e_hidden_object";
  }
  return "?";
}

FrameScene MakeFrameScene(FrameKind kind, int width, int height) {
  FrameScene scene;
  scene.name = FrameKindName(kind);
  // Set before the switch, since the builders read the size to place quads.
  scene.width = width;
  scene.height = height;
  switch (kind) {
    case FrameKind::Reference:
      Reference(scene);
      break;
    case FrameKind::RotatedSprites:
      RotatedSprites(scene);
      break;
    case FrameKind::Layers:
      Layers(scene, false);
      break;
    case FrameKind::SubpixelLayers:
      Layers(scene, true);
      break;
    case FrameKind::Glyphs:
      Glyphs(scene);
      break;
    case FrameKind::Gradient:
      Gradient(scene);
      break;
    case FrameKind::Fade:
      Fade(scene);
      break;
    case FrameKind::HiddenObject:
      HiddenObject(scene);
      break;
  }
  return scene;
}
