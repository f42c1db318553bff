// The two callback interfaces through which the particle layer draws: the
// device makes atlases, and each atlas receives particle images into its
// rectangles and draws particle quads. The program derives its adapters
// from them; the layer itself never touches a texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// An image entering or leaving a rectangle of an atlas.
struct fxImageChange {
  int x = 0, y = 0, width = 0, height = 0;  // texels inside the atlas
  const char* fileName = "";                // below the particle texture folder; "" when embedded
  const uint8_t* data = nullptr;            // embedded PNG bytes, or null
  uint32_t size = 0;
};

// One particle as the atlas draws it: four corners (top-left, top-right,
// bottom-right, bottom-left of the unrotated quad) of screen x, y and atlas
// u, v, then the colour.
struct fxVertexRecord {
  struct Corner {
    float x = 0.0f, y = 0.0f, u = 0.0f, v = 0.0f;
  };
  Corner corners[4];
  uint32_t argb = 0;
};

class fxAtlas {
 public:
  fxAtlas(int width, int height, std::string fileName)
      : m_Width(width), m_Height(height), m_FileName(std::move(fileName)) {}
  virtual ~fxAtlas() = default;
  fxAtlas(const fxAtlas&) = delete;
  fxAtlas& operator=(const fxAtlas&) = delete;

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  const std::string& FileName() const { return m_FileName; }

  virtual void ReleaseTexture() = 0;
  // Copies the image into the rectangle, scaled to fit; false when the
  // image could not be had or the atlas not written.
  [[nodiscard]] virtual bool LoadImage(const fxImageChange& change) = 0;
  // Empties the rectangle (every texel 0).
  virtual void ClearRect(const fxImageChange& change) = 0;
  virtual void BeginEmitter() {}
  virtual void EndEmitter() {}
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  // alphaLimit, when given, caps the alpha of the colour.
  virtual void DrawParticle(const fxVertexRecord& vertex, const int* alphaLimit) = 0;
  // Additive (intense) or alpha blending for the particles that follow.
  virtual void SetIntensity(bool intense) = 0;

 private:
  int m_Width, m_Height;
  std::string m_FileName;
};

class fxDevice {
 public:
  fxDevice(int width, int height) : m_Width(width), m_Height(height) {}
  virtual ~fxDevice() = default;
  fxDevice(const fxDevice&) = delete;
  fxDevice& operator=(const fxDevice&) = delete;

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }

  [[nodiscard]] virtual bool Create() = 0;
  virtual void Release() = 0;
  // True once after the device lost its textures; the system then creates
  // the device again and reloads every packed image.
  virtual bool IsLost() = 0;
  // An atlas of the size; with a file name, one that starts as that image.
  virtual std::unique_ptr<fxAtlas> CreateAtlas(int width, int height, const char* fileName) = 0;

 private:
  int m_Width, m_Height;
};
