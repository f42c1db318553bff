/*
 * Keeps a quad's texture coordinates, colours and depths up to date between draws, so that drawing
 * only has to fill in the four screen positions and pass the quad to the engine. SetTextureRect
 * turns texels into coordinates through AssignCoords, which reapplies the flips, while Render and
 * RenderTransformed meet in DrawCorners. The flip flags describe how the coordinates are currently
 * swapped, so code that writes fresh coordinates has to go through RestoreFlips. Each sprite holds
 * an engine reference from constructor to destructor.
 */
#include "engine/QuadSprite.h"

#include <cmath>
#include <utility>

#include "engine/Engine_Impl.h"

Engine_Impl*& engQuadSprite::s_Engine = g_EngineInstance;

engQuadSprite::engQuadSprite(const engTextureHandle& texture, float x, float y, float w, float h) {
  // The reference taken here is reached through s_Engine and given back by
  // the destructor.
  (void)GetEngineInterface(ENGINE_VERSION);
  quad.tex = texture;
  quad.blend = BLEND_DEFAULT;
  for (engVtx& v : quad.v) {
    v.colour = 0xFFFFFFFF;
    v.z = 0.5f;
  }
  // Without a texture the size stays 1 by 1, so the divisions in SetTextureRect remain defined and
  // texels pass through as coordinates.
  if (texture) {
    texWidth = static_cast<float>(s_Engine->Texture_GetWidth(&texture));
    texHeight = static_cast<float>(s_Engine->Texture_GetHeight(&texture));
  }
  SetTextureRect(x, y, w, h, true);
}

engQuadSprite::~engQuadSprite() { s_Engine->Interface_Release(); }

void engQuadSprite::Render(float x, float y) {
  const float x1 = x - hotX, y1 = y - hotY;
  const float x2 = x + width - hotX, y2 = y + height - hotY;
  DrawCorners({x1, x2, x2, x1}, {y1, y1, y2, y2});
}

void engQuadSprite::RenderTransformed(float x, float y, float rotation, float hscale,
                                      float vscale) {
  if (vscale == 0.0f) vscale = hscale;
  const float a1 = -hotX * hscale, b1 = -hotY * vscale;
  const float a2 = (width - hotX) * hscale, b2 = (height - hotY) * vscale;
  if (rotation == 0.0f) {
    DrawCorners({x + a1, x + a2, x + a2, x + a1}, {y + b1, y + b1, y + b2, y + b2});
    return;
  }
  const float c = std::cos(rotation), s = std::sin(rotation);
  const float as[4] = {a1, a2, a2, a1}, bs[4] = {b1, b1, b2, b2};
  float xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = as[i] * c - bs[i] * s + x;
    ys[i] = as[i] * s + bs[i] * c + y;
  }
  DrawCorners(xs, ys);
}

void engQuadSprite::DrawCorners(const float (&xs)[4], const float (&ys)[4]) {
  // The inset pulls every corner inwards along the screen axes.
  const float d = insetOn ? inset : 0.0f;
  const float dx[4] = {d, -d, -d, d}, dy[4] = {d, d, -d, -d};
  for (int i = 0; i < 4; ++i) {
    quad.v[i].x = xs[i] + dx[i];
    quad.v[i].y = ys[i] + dy[i];
  }
  s_Engine->Gfx_DrawQuad(&quad);
}

void engQuadSprite::SetTexture(const engTextureHandle& texture) {
  quad.tex = texture;
  float newWidth = 1.0f, newHeight = 1.0f;
  if (texture) {
    newWidth = static_cast<float>(s_Engine->Texture_GetWidth(&texture));
    newHeight = static_cast<float>(s_Engine->Texture_GetHeight(&texture));
  }
  if (newWidth == texWidth && newHeight == texHeight) return;
  // Corners 0 and 2 are diagonal, so they hold both edges in each direction even when flipped.
  // Multiplying by the old size gives texels back: 0.25 of 64 is texel 16, which becomes 0.125 at
  // 128.
  const float s1 = quad.v[0].tx * texWidth, t1 = quad.v[0].ty * texHeight;
  const float s2 = quad.v[2].tx * texWidth, t2 = quad.v[2].ty * texHeight;
  texWidth = newWidth;
  texHeight = newHeight;
  // The flips already live in the corners being rescaled.
  quad.v[0].tx = s1 / texWidth, quad.v[0].ty = t1 / texHeight;
  quad.v[1].tx = s2 / texWidth, quad.v[1].ty = t1 / texHeight;
  quad.v[2].tx = s2 / texWidth, quad.v[2].ty = t2 / texHeight;
  quad.v[3].tx = s1 / texWidth, quad.v[3].ty = t2 / texHeight;
}

void engQuadSprite::SetTextureRect(float x, float y, float w, float h, bool adjustSize) {
  texX = x;
  texY = y;
  if (adjustSize) {
    width = w;
    height = h;
  }
  float s1 = x / texWidth, t1 = y / texHeight;
  float s2 = (x + w) / texWidth, t2 = (y + h) / texHeight;
  // The inset cuts the same distance off the texture edges as DrawCorners takes off the screen
  // edges: 0.5 turns texels 16 to 32 into 16.5 to 31.5. A later change of inset reaches the
  // coordinates only through another call.
  if (insetOn) {
    s1 += inset / texWidth, t1 += inset / texHeight;
    s2 -= inset / texWidth, t2 -= inset / texHeight;
  }
  AssignCoords(s1, t1, s2, t2);
}

void engQuadSprite::AssignCoords(float s1, float t1, float s2, float t2) {
  quad.v[0].tx = s1, quad.v[0].ty = t1;
  quad.v[1].tx = s2, quad.v[1].ty = t1;
  quad.v[2].tx = s2, quad.v[2].ty = t2;
  quad.v[3].tx = s1, quad.v[3].ty = t2;
  RestoreFlips();
}

void engQuadSprite::RestoreFlips() {
  // New coordinates are unflipped, so the flags are cleared to make SetFlip swap again. Cleared
  // flags also skip its hot spot steps, which leaves an already mirrored hot spot alone.
  const bool fx = flipX, fy = flipY, fh = flipHotSpot;
  flipX = flipY = false;
  SetFlip(fx, fy, fh);
}

void engQuadSprite::SetColor(uint32_t colour, int corner) {
  for (int i = 0; i < 4; ++i) {
    if (corner == -1 || corner == i) quad.v[i].colour = colour;
  }
}

void engQuadSprite::SetZ(float z, int corner) {
  for (int i = 0; i < 4; ++i) {
    if (corner == -1 || corner == i) quad.v[i].z = z;
  }
}

void engQuadSprite::SetFlip(bool fx, bool fy, bool fh) {
  // The mirrored hot spot follows the flips held before this call.
  if (flipHotSpot) {
    if (flipX) hotX = width - hotX;
    if (flipY) hotY = height - hotY;
  }
  flipHotSpot = fh;
  if (flipHotSpot) {
    if (flipX) hotX = width - hotX;
    if (flipY) hotY = height - hotY;
  }
  auto swapCoords = [this](int a, int b) {
    std::swap(quad.v[a].tx, quad.v[b].tx);
    std::swap(quad.v[a].ty, quad.v[b].ty);
  };
  // Swapping twice restores the coordinates, so corners are swapped only when the wanted flip
  // differs from the held one.
  if (fx != flipX) {
    swapCoords(0, 1);
    swapCoords(3, 2);
    flipX = !flipX;
  }
  if (fy != flipY) {
    swapCoords(0, 3);
    swapCoords(1, 2);
    flipY = !flipY;
  }
}
