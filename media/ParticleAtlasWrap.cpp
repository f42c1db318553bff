/*
 * Backs a particle atlas with one engine texture and one reusable quad. The constructor makes or
 * loads the texture, LoadImage and ClearRect write its texels under a lock, and DrawParticle
 * refills the quad's corners and submits it. SetIntensity changes the blend kept in that quad, so
 * it holds for the particles drawn afterwards until the next change. Without an engine or a
 * texture the texel calls do nothing.
 */
#include "media/ParticleAtlasWrap.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

namespace {

std::string TexturePath(const char* fileName) {
  return std::string(kParticleTextureFolder) + "/" + fileName;
}

}  // namespace

MP_Atlas_WRAP::MP_Atlas_WRAP(int width, int height, const char* imageFile)
    : fxAtlas(width, height, imageFile ? imageFile : "") {
  if (g_Engine) {
    if (FileName().empty())
      m_Texture = g_Engine->Texture_Create(width, height, false);
    else
      m_Texture = g_Engine->Texture_Load(TexturePath(FileName().c_str()).c_str(), 0, false);
  }
  m_Quad.tex = m_Texture;
  for (engVtx& v : m_Quad.v) v.z = 0.0f;
}

void MP_Atlas_WRAP::ReleaseTexture() {
  if (!m_Texture) return;
  if (g_Engine) g_Engine->Texture_Free(m_Texture);
  m_Texture = engTextureHandle();
  // The quad holds its own copy of the handle, which has to be emptied along with the member.
  m_Quad.tex = engTextureHandle();
}

bool MP_Atlas_WRAP::LoadImage(const fxImageChange& change) {
  if (!g_Engine || !m_Texture || change.width <= 0 || change.height <= 0) return false;
  Engine_Impl& engine = *g_Engine;
  engTextureHandle image =
      change.data ? engine.Texture_Load(reinterpret_cast<const char*>(change.data), change.size)
                  : engine.Texture_Load(TexturePath(change.fileName).c_str(), 0, false);
  if (!image) return false;
  const int sw = engine.Texture_GetWidth(&image, true);
  const int sh = engine.Texture_GetHeight(&image, true);
  bool copied = false;
  int atlasPitch = 0, imagePitch = 0;
  // The image is locked only after the atlas rectangle is, and each lock that succeeded is undone
  // below, so a failure of either one leaves nothing locked.
  uint32_t* to = sw > 0 && sh > 0 ? engine.Texture_Lock(&m_Texture, false, change.x, change.y,
                                                        change.width, change.height, &atlasPitch)
                                  : nullptr;
  const uint32_t* from =
      to ? engine.Texture_Lock(&image, true, 0, 0, sw, sh, &imagePitch) : nullptr;
  if (to && from) {
    for (int i = 0; i < change.width; ++i) {
      // Maps a target column to a source column: an image 64 wide put into 32 columns takes column
      // 6 for i = 3. The 64-bit product cannot overflow, and as i stays below the width the result
      // stays below sw.
      const int column = int(int64_t(i) * sw / change.width);
      for (int j = 0; j < change.height; ++j) {
        const int row = int(int64_t(j) * sh / change.height);
        // Both pitches count texels, not bytes, since they index uint32_t pointers; they may
        // differ from the rectangle's width.
        to[size_t(j) * size_t(atlasPitch) + size_t(i)] =
            from[size_t(row) * size_t(imagePitch) + size_t(column)];
      }
    }
    copied = true;
  }
  if (from) engine.Texture_Unlock(&image);
  if (to) engine.Texture_Unlock(&m_Texture);
  engine.Texture_Free(image);
  return copied;
}

void MP_Atlas_WRAP::ClearRect(const fxImageChange& change) {
  if (!g_Engine || !m_Texture || change.width <= 0 || change.height <= 0) return;
  int pitch = 0;
  uint32_t* texels = g_Engine->Texture_Lock(&m_Texture, false, change.x, change.y, change.width,
                                            change.height, &pitch);
  if (!texels) return;
  for (int j = 0; j < change.height; ++j)
    std::memset(texels + size_t(j) * size_t(pitch), 0, size_t(change.width) * sizeof(uint32_t));
  g_Engine->Texture_Unlock(&m_Texture);
}

void MP_Atlas_WRAP::DrawParticle(const fxVertexRecord& vertex, const int* alphaLimit) {
  if (!g_Engine) return;
  uint32_t colour = vertex.argb;
  // Alpha sits in the top byte. A limit of 128 turns 0xFFrrggbb into 0x80rrggbb, a limit of 255 or
  // more changes nothing, and a negative one is raised to 0 so that it cannot spill into the
  // shift.
  if (alphaLimit && *alphaLimit < int(colour >> 24))
    colour = (colour & 0x00FFFFFFu) | uint32_t(std::max(0, *alphaLimit)) << 24;
  for (int k = 0; k < 4; ++k) {
    const fxVertexRecord::Corner& c = vertex.corners[k];
    m_Quad.v[k] = {c.x, c.y, 0.5f, colour, c.u, c.v};
  }
  g_Engine->Gfx_DrawQuad(&m_Quad);
}

void MP_Atlas_WRAP::SetIntensity(bool intense) {
  m_Quad.blend = intense ? BLEND_ALPHAADD | BLEND_COLORMUL : BLEND_ALPHABLEND | BLEND_COLORMUL;
}
