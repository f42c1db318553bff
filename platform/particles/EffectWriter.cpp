/*
 * Turns an effect description into one byte buffer: a magic mark and version, the images, then
 * each emitter with its particle types nested inside. Fields carry no tags or padding, so their
 * order here is the format, and a reader must take them in the same order. Lists are preceded by
 * their count.
 */
#include <bit>

#include "platform/particles/EffectFile.h"

namespace {

class FieldWriter {
 public:
  void U8(uint32_t value) { m_Bytes.push_back(uint8_t(value)); }
  // Low byte first whatever the host's byte order: 0x1234 becomes 34 12. U32 builds on this, low
  // half first.
  void U16(uint32_t value) {
    U8(value);
    U8(value >> 8);
  }
  void U32(uint32_t value) {
    U16(value);
    U16(value >> 16);
  }
  void F32(float value) { U32(std::bit_cast<uint32_t>(value)); }
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_Bytes.insert(m_Bytes.end(), p, p + size);
  }
  // The length takes one byte and no terminator follows, so a name must fit in 255 bytes.
  void Name(const std::string& name) {
    U8(uint32_t(name.size()));
    Bytes(name.data(), name.size());
  }
  void Curve(const std::vector<fxKey>& keys) {
    U8(uint32_t(keys.size()));
    for (const fxKey& key : keys) {
      F32(key.time);
      F32(key.value);
    }
  }
  std::vector<uint8_t> Take() { return std::move(m_Bytes); }

 private:
  std::vector<uint8_t> m_Bytes;
};

void WriteType(FieldWriter& w, const fxTypeDesc& type) {
  w.Name(type.name);
  w.U16(uint32_t(type.maxParticles));
  for (float value : {type.emissionFactor, type.lifeMin, type.lifeMax, type.speedMin, type.speedMax,
                      type.direction, type.spread, type.gravityX, type.gravityY, type.drag,
                      type.angleMin, type.angleMax, type.spinMin, type.spinMax})
    w.F32(value);
  w.U8(type.alignToMotion ? 1 : 0);
  w.Curve(type.size);
  w.F32(type.sizeRandom);
  // Not a Curve call, because a colour key's value is a 32-bit integer rather than a float.
  w.U8(uint32_t(type.colour.size()));
  for (const fxColourKey& key : type.colour) {
    w.F32(key.time);
    w.U32(key.rgb);
  }
  w.Curve(type.alpha);
  // An index into the image list, so the images must keep the order they were written in.
  w.U16(uint32_t(type.image));
  w.U8(uint32_t(type.frameMode));
  w.U16(uint32_t(type.frame));
  w.F32(type.frameRate);
  w.U8(uint32_t(type.blend));
}

}  // namespace

std::vector<uint8_t> fxWriteEffect(const fxEffectDesc& effect) {
  FieldWriter w;
  w.Bytes(FX_MAGIC, 4);
  w.U16(FX_VERSION);
  w.U16(uint32_t(effect.images.size()));
  for (const fxImageDesc& image : effect.images) {
    // The leading byte tells a reader what follows: 0 for a file name, 1 for a 32-bit size and the
    // embedded bytes.
    if (image.png.empty()) {
      w.U8(0);
      w.Name(image.fileName);
    } else {
      w.U8(1);
      w.U32(uint32_t(image.png.size()));
      w.Bytes(image.png.data(), image.png.size());
    }
    w.U16(uint32_t(image.width));
    w.U16(uint32_t(image.height));
    w.U8(uint32_t(image.framesX));
    w.U8(uint32_t(image.framesY));
  }
  w.U16(uint32_t(effect.emitters.size()));
  for (const fxEmitterDesc& emitter : effect.emitters) {
    w.Name(emitter.name);
    w.F32(emitter.duration);
    w.U8(emitter.loop ? 1 : 0);
    w.U8(uint32_t(emitter.shape));
    w.F32(emitter.shapeA);
    w.F32(emitter.shapeB);
    w.Curve(emitter.rate);
    w.U8(uint32_t(emitter.bursts.size()));
    for (const fxBurst& burst : emitter.bursts) {
      w.F32(burst.time);
      w.U16(uint32_t(burst.count));
    }
    w.U8(uint32_t(emitter.types.size()));
    for (const fxTypeDesc& type : emitter.types) WriteType(w, type);
  }
  return w.Take();
}
