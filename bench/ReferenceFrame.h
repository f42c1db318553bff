// The reference frame drawn through the engine on the software device: a
// full-screen opaque background, 200 alpha-blended 128x128 sprites and 2000
// additive 32x32 particles in varied colours, with bilinear filtering. The
// device and GUI frame benchmarks compare against it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/Engine_Impl.h"
#include "platform/gfx/Texture.h"

namespace {

// Computes its textures and placements in code, so the frame needs no image files and comes out
// the same on each run. EngineFrame starts a BenchEngine, fills three textures through the texel
// functions and keeps a ReferenceScene of positions. Its Draw then turns each position into a quad
// and submits it between the scene's begin and end. Positions are fixed at construction, so
// repeated draws repeat the same work.
constexpr int kBackWidth = 1024, kBackHeight = 768;
constexpr int kSprites = 200, kSpriteSide = 128;
constexpr int kParticles = 2000, kParticleSide = 32;

uint32_t BackgroundTexel(int x, int y) {
  // Red grows with x and blue with y, both reaching 254 at the far edge, while the exclusive or of
  // x and y gives green a fine pattern.
  return 0xFF000000u | uint32_t((x * 255 / kBackWidth) << 16) | uint32_t(((x ^ y) & 0xFF) << 8) |
         uint32_t(y * 255 / kBackHeight);
}

// A round shape: opaque middle, soft edge, transparent corners.
uint32_t RoundTexel(int x, int y, int side) {
  const float half = side / 2.0f;
  const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
  // Alpha is full up to 0.7 of the radius and falls to 0 at the rim: at 0.85 it is about 127.
  const uint32_t a = r >= 1 ? 0 : r < 0.7f ? 255 : uint32_t((1 - r) / 0.3f * 255);
  return (a << 24) | uint32_t((x * 255 / side) << 16) | uint32_t((y * 255 / side) << 8) | 0xA0;
}

uint32_t ParticleTexel(int x, int y) {
  const float half = kParticleSide / 2.0f;
  const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
  // Alpha falls evenly from the centre with no opaque middle: 243 at the innermost texels, 127
  // halfway out and 0 from the rim on.
  const uint32_t a = r >= 1 ? 0 : uint32_t((1 - r) * 255);
  return (a << 24) | 0x00FFE0C0u;
}

// The same pseudo-random placements for both renderers of the reference frame.
class ScenePlacer {
 public:
  // Steps the seed modulo 2^32 and returns 15 of its upper bits as a fraction from 0 up to, but
  // not including, 1.
  float Next() {
    m_Seed = m_Seed * 214013u + 2531011u;
    return float((m_Seed >> 16) & 0x7FFF) / 32768.0f;
  }

 private:
  // The fixed start makes the sequence repeat. The first value is 61 / 32768, which puts the first
  // sprite at x = 1 on a 1024-pixel screen.
  uint32_t m_Seed = 7;
};

constexpr int kColours = 16;
uint32_t ParticleColour(int i) {
  static const uint32_t colours[kColours] = {0xFFFF8040u, 0xC0FFFF80u, 0xFF40C0FFu, 0x80FFFFFFu,
                                             0xFFFF4040u, 0xE080FF80u, 0xFFC080FFu, 0xA0FFFF00u,
                                             0xFF00FFFFu, 0xD0FF8000u, 0xFFFFFFFFu, 0x90A0A0FFu,
                                             0xFF80FF40u, 0xB0FF60A0u, 0xFF6060FFu, 0xC0FFD0A0u};
  // Wraps after 16 colours, so particle 16 looks like particle 0. The index must not be negative.
  return colours[i % kColours];
}

struct Placement {
  float x, y;
};

// Sprites and particles on whole pixels; moving particles anywhere between.
struct ReferenceScene {
  std::vector<Placement> sprites, particles;
  ReferenceScene(int width, int height, bool moving) {
    ScenePlacer p;
    // One generator serves both loops, x before y, so changing kSprites would also move the
    // particles.
    for (int i = 0; i < kSprites; ++i)
      sprites.push_back({std::floor(p.Next() * float(width - kSpriteSide)),
                         std::floor(p.Next() * float(height - kSpriteSide))});
    for (int i = 0; i < kParticles; ++i)
      particles.push_back({p.Next() * float(width - kParticleSide - 1),
                           p.Next() * float(height - kParticleSide - 1)});
    if (!moving)
      for (Placement& q : particles) q = {std::floor(q.x), std::floor(q.y)};
  }
};

class BenchEngine : public Engine_Impl {
 public:
  bool Start(int width, int height) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    m_System.screenWidth = width;
    m_System.screenHeight = height;
    m_System.windowed = true;
    m_System.textureFilter = true;
    return Gfx_Startup();
  }
  ~BenchEngine() override { Gfx_Shutdown(); }

  engTextureHandle MakeTexture(int width, int height, uint32_t (*texel)(int, int, int), int arg) {
    engTextureHandle handle = Texture_Create(width, height, false);
    gfxTexture* texture = handle.Texture();
    gfxLockedRect locked;
    if (texture && texture->LockRect(0, &locked, nullptr, 0)) {
      for (int y = 0; y < height; ++y) {
        // Rows are found by the pitch in bytes, which may be more than width * 4.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) +
                                                size_t(y) * size_t(locked.pitch));
        for (int x = 0; x < width; ++x) row[x] = texel(x, y, arg);
      }
      (void)texture->UnlockRect(0);  // locked just above
    }
    return handle;
  }
};

engQuadPrim Quad(float x0, float y0, float x1, float y1, const engTextureHandle& tex,
                 uint32_t colour, int blend) {
  engQuadPrim q;
  // Corners run clockwise from the top left and the texture coordinates span the whole image, so
  // the texture stretches to the rectangle given.
  q.v[0] = {x0, y0, 0.5f, colour, 0, 0};
  q.v[1] = {x1, y0, 0.5f, colour, 1, 0};
  q.v[2] = {x1, y1, 0.5f, colour, 1, 1};
  q.v[3] = {x0, y1, 0.5f, colour, 0, 1};
  q.tex = tex;
  q.blend = blend;
  return q;
}

struct EngineFrame {
  BenchEngine engine;
  engTextureHandle background, sprite, particle;
  int width, height;
  ReferenceScene scene;

  EngineFrame(int w, int h, bool moving) : width(w), height(h), scene(w, h, moving) {
    if (!engine.Start(w, h)) return;
    background = engine.MakeTexture(
        kBackWidth, kBackHeight, [](int x, int y, int) { return BackgroundTexel(x, y); }, 0);
    sprite = engine.MakeTexture(kSpriteSide, kSpriteSide, RoundTexel, kSpriteSide);
    particle = engine.MakeTexture(
        kParticleSide, kParticleSide, [](int x, int y, int) { return ParticleTexel(x, y); }, 0);
  }

  // Submits 2201 quads from back to front; the order matters because sprites and particles blend
  // with what is already drawn. Returns false, with nothing drawn, when the scene cannot begin.
  bool Draw() {
    if (!engine.Gfx_BeginScene(nullptr)) return false;
    const engQuadPrim back =
        Quad(0, 0, float(width), float(height), background, 0xFFFFFFFFu, BLEND_DEFAULT);
    engine.Gfx_DrawQuad(&back);
    for (const Placement& p : scene.sprites) {
      const engQuadPrim q =
          Quad(p.x, p.y, p.x + kSpriteSide, p.y + kSpriteSide, sprite, 0xFFFFFFFFu, BLEND_DEFAULT);
      engine.Gfx_DrawQuad(&q);
    }
    int i = 0;
    for (const Placement& p : scene.particles) {
      const engQuadPrim q = Quad(p.x, p.y, p.x + kParticleSide, p.y + kParticleSide, particle,
                                 ParticleColour(i++), BLEND_COLORMUL | BLEND_ALPHAADD);
      engine.Gfx_DrawQuad(&q);
    }
    engine.Gfx_EndScene();
    return true;
  }
};

}  // namespace
