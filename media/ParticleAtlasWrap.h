// The particle layer's atlas over the engine: an engine texture that
// receives particle images scaled by nearest neighbour into rectangles, and
// draws every particle as one engine quad.
#pragma once

#include "engine/Primitives.h"
#include "engine/TextureHandle.h"
#include "platform/particles/Device.h"

// Folder of the particle images, below the data root.
inline constexpr const char* kParticleTextureFolder = "Data/Sprites/fx_textures";

class MP_Atlas_WRAP : public fxAtlas {
 public:
  // An empty texture of the size, or with a file name that image from the
  // particle texture folder.
  MP_Atlas_WRAP(int width, int height, const char* imageFile);
  // Drops the handles only: the engine owns the texture.
  ~MP_Atlas_WRAP() override = default;

  void ReleaseTexture() override;
  // Copies the image (carried bytes, else the file from the particle texture
  // folder) into the rectangle: the atlas texel (x + i, y + j) takes the
  // image texel (i · image width / w, j · image height / h). False, with the
  // rectangle untouched, when the image cannot be loaded or a texture not
  // locked.
  [[nodiscard]] bool LoadImage(const fxImageChange& change) override;
  // Zeroes the rectangle's texels in the atlas texture itself.
  void ClearRect(const fxImageChange& change) override;
  // One quad at z 0.5 with the record's corners and colour; an alpha limit
  // below the colour's alpha replaces it.
  void DrawParticle(const fxVertexRecord& vertex, const int* alphaLimit) override;
  // Blend 0 (additive) when intense, 2 (alpha blending) otherwise.
  void SetIntensity(bool intense) override;

  const engTextureHandle& Texture() const { return m_Texture; }
  const engQuadPrim& Quad() const { return m_Quad; }

 private:
  engTextureHandle m_Texture;
  engQuadPrim m_Quad;
};
