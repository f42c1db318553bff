/*
 * Draws the scene with SDL's software renderer into a surface that Picture later copies out. The
 * constructor makes the surface, the renderer and one texture per scene texture, and reports quads
 * it cannot shade. Draw walks the quads in scene order and lets ShapeOf's result pick the call: a
 * filled rectangle, two triangles, a straight copy or a turned copy.
 */
#include "SdlFrameRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

SdlFrameRenderer::SdlFrameRenderer(const FrameScene& scene) : m_Scene(scene) {
  m_Surface =
      SDL_CreateRGBSurfaceWithFormat(0, scene.width, scene.height, 32, SDL_PIXELFORMAT_ARGB8888);
  // The renderer draws straight into the surface's memory, so the surface has to outlive it.
  if (m_Surface) m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
  if (!m_Renderer) {
    m_Problem = SDL_GetError();
    return;
  }
  for (const SceneTexture& t : scene.textures) {
    SDL_Texture* texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, t.width, t.height);
    if (!texture) {
      m_Problem = SDL_GetError();
      return;
    }
    SDL_UpdateTexture(texture, nullptr, t.texels.data(), t.width * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    m_Textures.push_back(texture);
  }
  for (const SceneQuad& q : scene.quads) {
    const QuadShape shape = ShapeOf(q);
    // A texture takes one colour for a whole copy, so corner colours that differ cannot be shown.
    if (q.texture >= 0 && !shape.flatColour) m_Problem = "shaded textured quads";
  }
}

SdlFrameRenderer::~SdlFrameRenderer() {
  // Textures go first, because destroying the renderer frees those it still has and would leave
  // these pointers dangling.
  for (SDL_Texture* t : m_Textures) SDL_DestroyTexture(t);
  if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
  if (m_Surface) SDL_FreeSurface(m_Surface);
}

void SdlFrameRenderer::Draw() {
  SDL_Renderer* r = m_Renderer;
  const uint32_t clear = m_Scene.clearColour;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, uint8_t(clear >> 16), uint8_t(clear >> 8), uint8_t(clear), 255);
  SDL_RenderClear(r);
  for (const SceneQuad& q : m_Scene.quads) {
    const QuadShape shape = ShapeOf(q);
    const SDL_BlendMode blend =
        q.blend == SceneBlend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const uint32_t c = q.colour[0];
    if (q.texture < 0) {
      if (shape.axisAligned && shape.flatColour) {
        SDL_SetRenderDrawBlendMode(r, blend);
        SDL_SetRenderDrawColor(r, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24));
        const SDL_FRect rect = {q.x[0], q.y[0], q.x[2] - q.x[0], q.y[2] - q.y[0]};
        SDL_RenderFillRectF(r, &rect);
        continue;
      }
      // Shaded or turned quads without a texture: each corner carries its own colour, and the
      // blend mode comes from the renderer's draw state.
      SDL_Vertex v[4];
      for (int i = 0; i < 4; ++i) {
        const uint32_t k = q.colour[i];
        v[i].position = {q.x[i], q.y[i]};
        v[i].color = {uint8_t(k >> 16), uint8_t(k >> 8), uint8_t(k), uint8_t(k >> 24)};
        v[i].tex_coord = {0, 0};
      }
      const int indices[6] = {0, 1, 2, 2, 3, 0};
      SDL_SetRenderDrawBlendMode(r, blend);
      SDL_RenderGeometry(r, nullptr, v, 4, indices, 6);
      continue;
    }
    SDL_Texture* texture = m_Textures[size_t(q.texture)];
    const SceneTexture& t = m_Scene.textures[size_t(q.texture)];
    // Blend mode, colour and alpha are kept in the texture, so each quad sets all three over what
    // the previous user left.
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
    SDL_SetTextureAlphaMod(texture, uint8_t(c >> 24));
    // The source rectangle in whole texels, the quad's centre, sides and turn.
    const float u0 = std::min(q.u[0], q.u[2]), u1 = std::max(q.u[0], q.u[2]);
    const float v0 = std::min(q.v[0], q.v[2]), v1 = std::max(q.v[0], q.v[2]);
    // With u from 0.25 to 0.5 on a texture 128 wide, the source starts at texel 32 and is 32 wide.
    const SDL_Rect source = {int(std::lround(u0 * float(t.width))),
                             int(std::lround(v0 * float(t.height))),
                             int(std::lround((u1 - u0) * float(t.width))),
                             int(std::lround((v1 - v0) * float(t.height)))};
    if (shape.axisAligned) {
      const SDL_FRect rect = {q.x[0], q.y[0], q.x[2] - q.x[0], q.y[2] - q.y[0]};
      SDL_RenderCopyF(r, texture, &source, &rect);
      continue;
    }
    const float cx = (q.x[0] + q.x[2]) / 2, cy = (q.y[0] + q.y[2]) / 2;
    const float w = std::hypot(q.x[1] - q.x[0], q.y[1] - q.y[0]);
    const float h = std::hypot(q.x[3] - q.x[0], q.y[3] - q.y[0]);
    // The direction of the side from corner 0 to corner 1, in degrees. As y grows downwards, a
    // side pointing straight down gives 90, which SDL turns clockwise.
    const double angle = std::atan2(q.y[1] - q.y[0], q.x[1] - q.x[0]) * 180.0 / 3.14159265358979;
    // The unturned rectangle about the same centre; the null centre below makes SDL turn it about
    // its middle.
    const SDL_FRect rect = {cx - w / 2, cy - h / 2, w, h};
    SDL_RenderCopyExF(r, texture, &source, &rect, angle, nullptr, SDL_FLIP_NONE);
  }
  // SDL queues its drawing commands; this carries them out, so that the surface holds the finished
  // frame.
  SDL_RenderFlush(r);
}

std::vector<uint32_t> SdlFrameRenderer::Picture() {
  std::vector<uint32_t> out(size_t(m_Scene.width) * m_Scene.height);
  for (int y = 0; y < m_Scene.height; ++y) {
    // Rows are found by the surface's pitch, which may be larger than the width times 4.
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(m_Surface->pixels) + size_t(y) * size_t(m_Surface->pitch));
    std::copy(row, row + m_Scene.width, out.begin() + ptrdiff_t(y) * m_Scene.width);
  }
  return out;
}
