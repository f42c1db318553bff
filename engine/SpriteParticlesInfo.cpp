/*
 * Decodes the particle file into the parameter block through a reader that steps through the bytes
 * four at a time. The size is checked once, before the first read, and the reader itself checks
 * nothing. The order of the reads is the file layout, so moving one shifts the meaning of every
 * field after it.
 */
#include "engine/SpriteParticlesInfo.h"

#include <bit>

namespace {

// Reads consecutive little-endian fields from a buffer already checked to be
// long enough.
class FieldReader {
 public:
  explicit FieldReader(const unsigned char* bytes) : m_Bytes(bytes) {}

  uint32_t U32() {
    const unsigned char* p = m_Bytes + m_Offset;
    m_Offset += 4;
    // Built byte by byte, so neither the host's byte order nor the buffer's alignment matters: 00
    // 00 80 3F gives 0x3F800000, which F32 turns into 1.0.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() { return std::bit_cast<float>(U32()); }
  // One byte flag followed by three bytes of padding.
  bool Flag() { return (U32() & 0xFF) != 0; }
  void Color(engColorF* c) {
    c->r = F32();
    c->g = F32();
    c->b = F32();
    c->a = F32();
  }

 private:
  const unsigned char* m_Bytes;
  size_t m_Offset = 0;
};

}  // namespace

bool ReadSpriteParticlesInfo(const void* data, size_t size, engSpriteParticlesInfo* info) {
  // The 32 reads below take 4 bytes each, exactly the 128 required here.
  if (!data || size < PARTICLE_INFO_SIZE) return false;
  FieldReader in(static_cast<const unsigned char*>(data));
  engSpriteParticlesInfo read;
  // Read only to move on to emission at byte 4.
  in.U32();  // the sprite slot of the file
  read.emission = in.I32();
  read.lifetime = in.F32();
  read.particleLifeMin = in.F32();
  read.particleLifeMax = in.F32();
  read.direction = in.F32();
  read.spread = in.F32();
  read.relative = in.Flag();
  read.speedMin = in.F32();
  read.speedMax = in.F32();
  read.gravityMin = in.F32();
  read.gravityMax = in.F32();
  read.radialAccelMin = in.F32();
  read.radialAccelMax = in.F32();
  read.tangentialAccelMin = in.F32();
  read.tangentialAccelMax = in.F32();
  read.sizeStart = in.F32();
  read.sizeEnd = in.F32();
  read.sizeVar = in.F32();
  read.spinStart = in.F32();
  read.spinEnd = in.F32();
  read.spinVar = in.F32();
  in.Color(&read.colourStart);
  in.Color(&read.colourEnd);
  read.colourVar = in.F32();
  read.alphaVar = in.F32();
  // Keeps the caller's sprite through the copy of the whole block.
  read.sprite = info->sprite;
  *info = read;
  return true;
}
