// The kinds of frame a casual game draws, described once for every renderer
// of the frame suite: textures (straight-alpha ARGB) and a list of quads in
// the engine's screen coordinates (pixel x covers x..x+1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SceneTexture {
  int width = 0, height = 0;
  std::vector<uint32_t> texels;  // ARGB, alpha not premultiplied
  bool opaque = false;           // every alpha is 255
  bool glyphs = false;           // white shapes: the alpha is the picture
};

enum class SceneBlend { Alpha, Add };

// Corners in order along the edge, drawn as two triangles 0-1-2 and 2-3-0.
struct SceneQuad {
  float x[4], y[4];
  float u[4], v[4];
  uint32_t colour[4];
  int texture = -1;  // index into the scene's textures; -1 untextured
  SceneBlend blend = SceneBlend::Alpha;
};

// How a quad maps onto its texture, as the peers need to know.
struct QuadShape {
  bool axisAligned = false;       // corners on a screen-aligned rectangle, texture not turned
  bool flatColour = false;        // one colour at every corner
  bool verticalGradient = false;  // top corners share one colour, bottom corners another
};
QuadShape ShapeOf(const SceneQuad& quad);
// Whether the quad covers whole pixels with its texture's texels one to one
// (no texel falls between pixels, so any filter gives the texels themselves).
bool PixelExact(const SceneQuad& quad, const SceneTexture& texture);

struct FrameScene {
  std::string name;
  int width = 0, height = 0;
  uint32_t clearColour = 0xFF000000u;
  std::vector<SceneTexture> textures;
  std::vector<SceneQuad> quads;
};

enum class FrameKind {
  Reference,       // background, 200 alpha sprites, 2000 additive particles
  RotatedSprites,  // (a) 2000 rotated and scaled bilinear alpha sprites
  Layers,          // (b) background and 30 overlapping 400x300 alpha layers, whole pixels
  SubpixelLayers,  // (b) the same on sub-pixel positions
  Glyphs,          // (c) 2000 glyph quads (6 to 12 by 16 pixels) of bitmap text in three colours
  Gradient,        // (d) a full-screen gradient quad
  Fade,            // (d) a full-screen flat fade
  HiddenObject,    // (e) background, 150 objects, 3000 additive particles, 200 glyphs, a fade
};

const char* FrameKindName(FrameKind kind);
FrameScene MakeFrameScene(FrameKind kind, int width, int height);
