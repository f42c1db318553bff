/*
 * Decodes the binary effect format into a description and stops at the first value that breaks a
 * rule. fxReadEffect takes the magic, the version, the images and then the emitters with their
 * types, all through one FieldReader that holds the position, the record name for messages and the
 * error. The helpers return false once a read fails and their callers pass that up, so the order
 * of the reads in the code is the layout of the file. Images come before emitters because a type's
 * image index and frame number are checked against them. The result is built in a local
 * description and handed over only when no byte is left.
 */
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/files/PathResolver.h"
#include "platform/particles/EffectFile.h"

namespace {

// Smallest encodings, used to check counts against the bytes left before
// anything is reserved for them.
constexpr size_t kMinImageBytes = 1 + 1 + 1 + 2 + 2 + 1 + 1;
// A 4-byte time, then a 4-byte value or colour; both kinds of curve share this size.
constexpr size_t kKeyBytes = 8;
// A float time and a u16 count, 4 + 2 bytes.
constexpr size_t kBurstBytes = 6;
// Follows ReadType field by field with an empty name and one key per curve; the 14 floats run from
// emission to spin max, and the sum is 101 bytes. A field added to ReadType belongs here too. Too
// large a sum would refuse valid files, too small a one only makes the early check looser.
constexpr size_t kMinTypeBytes =
    1 + 2 + 4 * 14 + 1 + (1 + kKeyBytes) + 4 + (1 + 8) + (1 + kKeyBytes) + 2 + 1 + 2 + 4 + 1;
// An empty name, one rate key, no bursts and one smallest type: 127 bytes.
constexpr size_t kMinEmitterBytes = 1 + 4 + 1 + 1 + 8 + (1 + kKeyBytes) + 1 + 1 + kMinTypeBytes;

// Reads fields in order and keeps the first failure as "offset N: field:
// reason". Field names are prefixed with the record being read.
class FieldReader {
 public:
  // The span is only a view, so the bytes have to outlive the reader.
  explicit FieldReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

  // m_Offset moves only after Need has granted the bytes, so it stays within the size and the
  // subtraction cannot wrap.
  size_t Left() const { return m_Bytes.size() - m_Offset; }
  const std::string& Error() const { return m_Error; }
  void SetScope(std::string scope) { m_Scope = std::move(scope); }

  bool U8(uint8_t& out, std::string_view field) {
    if (!Need(1, field)) return false;
    out = m_Bytes[m_Offset++];
    return true;
  }
  bool U16(uint16_t& out, std::string_view field) {
    if (!Need(2, field)) return false;
    // The low byte comes first: 2C 01 gives 0x012C, which is 300.
    out = uint16_t(m_Bytes[m_Offset] | (m_Bytes[m_Offset + 1] << 8));
    m_Offset += 2;
    return true;
  }
  bool U32(uint32_t& out, std::string_view field) {
    if (!Need(4, field)) return false;
    out = 0;
    // Runs from the highest byte down, each shift making room for the next lower one: 01 02 00 00
    // ends as 0x201, which is 513.
    for (int i = 3; i >= 0; --i) out = (out << 8) | m_Bytes[m_Offset + size_t(i)];
    m_Offset += 4;
    return true;
  }
  // A finite float within [low, high].
  bool F32(float& out, std::string_view field, float low, float high) {
    // Taken before the read, so that a message names the start of the field and not the byte after
    // it. The later checks use the same pattern.
    const size_t at = m_Offset;
    uint32_t bits = 0;
    if (!U32(bits, field)) return false;
    out = std::bit_cast<float>(bits);
    // Has to come before the range test: both comparisons there are false for a NaN, which would
    // then pass.
    if (!std::isfinite(out)) return FailAt(at, field, "not a finite number");
    if (out < low || out > high) return FailAt(at, field, "out of range");
    return true;
  }
  bool Flag(bool& out, std::string_view field) {
    const size_t at = m_Offset;
    uint8_t value = 0;
    if (!U8(value, field)) return false;
    if (value > 1) return FailAt(at, field, "neither 0 nor 1");
    out = value == 1;
    return true;
  }
  // A u8 count within [low, high], of records taking at least each bytes.
  bool Count8(int& out, std::string_view field, int low, int high, size_t each) {
    const size_t at = m_Offset;
    uint8_t value = 0;
    if (!U8(value, field)) return false;
    return CheckCount(at, value, out, field, low, high, each);
  }
  bool Count16(int& out, std::string_view field, int low, int high, size_t each) {
    const size_t at = m_Offset;
    uint16_t value = 0;
    if (!U16(value, field)) return false;
    return CheckCount(at, value, out, field, low, high, each);
  }
  bool Text(size_t length, std::string& out, std::string_view field) {
    if (!Need(length, field)) return false;
    out.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_Offset), length);
    m_Offset += length;
    return true;
  }
  bool Blob(size_t length, std::vector<uint8_t>& out, std::string_view field) {
    if (!Need(length, field)) return false;
    out.assign(m_Bytes.begin() + std::ptrdiff_t(m_Offset),
               m_Bytes.begin() + std::ptrdiff_t(m_Offset + length));
    m_Offset += length;
    return true;
  }
  // A u8-length name of at most 255 bytes.
  bool Name(std::string& out, std::string_view field) {
    uint8_t length = 0;
    // A length of 0 gives an empty name. ReadImage, which refuses that, reads length and text
    // itself.
    return U8(length, field) && Text(length, out, field);
  }

  size_t Offset() const { return m_Offset; }
  bool FailAt(size_t at, std::string_view field, std::string_view reason) {
    // The first failure wins. Later calls keep its message and still return false, so a caller can
    // write "return r.FailAt(...)". A width of 0 at offset 40 in the third image reads "offset 40:
    // image 2 width: out of range".
    if (!m_Error.empty()) return false;
    m_Error = "offset " + std::to_string(at) + ": ";
    if (!m_Scope.empty()) m_Error += m_Scope + " ";
    m_Error += std::string(field) + ": " + std::string(reason);
    return false;
  }

 private:
  // Compares n with the bytes left instead of adding it to the offset, so a huge length from the
  // file cannot overflow a sum.
  bool Need(size_t n, std::string_view field) {
    if (Left() >= n) return true;
    return FailAt(m_Offset, field,
                  "past the end (" + std::to_string(n) + " bytes needed, " +
                      std::to_string(Left()) + " left)");
  }
  bool CheckCount(size_t at, int value, int& out, std::string_view field, int low, int high,
                  size_t each) {
    if (value < low || value > high)
      return FailAt(
          at, field,
          std::to_string(value) + " outside " + std::to_string(low) + ".." + std::to_string(high));
    // Left() is measured after the count itself was read. Three types need at least 3 * 101 = 303
    // bytes; with fewer the count is refused before the caller sizes a vector by it. Longer
    // records can still run out later, which Need catches.
    if (size_t(value) * each > Left())
      return FailAt(at, field,
                    std::to_string(value) + " records cannot fit in the " + std::to_string(Left()) +
                        " bytes left");
    out = value;
    return true;
  }

  std::span<const uint8_t> m_Bytes;
  size_t m_Offset = 0;
  std::string m_Scope;
  std::string m_Error;
};

constexpr float kHuge = 1.0e6f;

// Fields a record does not use hold +0 exactly, so the text form, which
// leaves them out, compiles back to the same bytes.
bool IsPlainZero(float value) { return std::bit_cast<uint32_t>(value) == 0; }

// Reads a u8 key count, then time and value pairs. On success there is at least one key, the times
// rise strictly within 0..1 and the values lie in [low, high].
bool ReadCurve(FieldReader& r, std::vector<fxKey>& keys, std::string_view field, float low,
               float high) {
  int count = 0;
  const std::string countField = std::string(field) + " keys";
  if (!r.Count8(count, countField, 1, FX_MAX_KEYS, kKeyBytes)) return false;
  // The vector may already hold the description's default key; the loop overwrites each element,
  // so nothing of it survives a successful read.
  keys.resize(size_t(count));
  for (int i = 0; i < count; ++i) {
    const size_t at = r.Offset();
    const std::string keyField = std::string(field) + " key " + std::to_string(i);
    if (!r.F32(keys[size_t(i)].time, keyField + " time", 0.0f, 1.0f)) return false;
    // Equal times are refused too, so neighbouring keys always differ in time. Times 0, 0.5, 0.5
    // fail at key 2.
    if (i > 0 && keys[size_t(i)].time <= keys[size_t(i - 1)].time)
      return r.FailAt(at, keyField + " time", "keys out of order");
    if (!r.F32(keys[size_t(i)].value, keyField + " value", low, high)) return false;
  }
  return true;
}

bool ReadColourCurve(FieldReader& r, std::vector<fxColourKey>& keys) {
  int count = 0;
  if (!r.Count8(count, "colour keys", 1, FX_MAX_KEYS, kKeyBytes)) return false;
  keys.resize(size_t(count));
  for (int i = 0; i < count; ++i) {
    const std::string keyField = "colour key " + std::to_string(i);
    size_t at = r.Offset();
    if (!r.F32(keys[size_t(i)].time, keyField + " time", 0.0f, 1.0f)) return false;
    if (i > 0 && keys[size_t(i)].time <= keys[size_t(i - 1)].time)
      return r.FailAt(at, keyField + " time", "keys out of order");
    // Moved on to the colour, so that a bad top byte is reported at its own offset and not at that
    // of the time.
    at = r.Offset();
    if (!r.U32(keys[size_t(i)].rgb, keyField + " rgb")) return false;
    if (keys[size_t(i)].rgb > 0xFFFFFFu) return r.FailAt(at, keyField + " rgb", "top byte not 0");
  }
  return true;
}

// min ≤ max for a pair read one after the other.
bool ReadRange(FieldReader& r, float& low, float& high, std::string_view field, float lowest,
               float highest) {
  const std::string name(field);
  if (!r.F32(low, name + " min", lowest, highest)) return false;
  // Taken between the two reads, so an inverted pair is reported at its max field. Equal values
  // are allowed.
  const size_t at = r.Offset();
  if (!r.F32(high, name + " max", lowest, highest)) return false;
  if (high < low) return r.FailAt(at, name + " max", "below " + name + " min");
  return true;
}

// Kind 0 carries a file name and kind 1 carries PNG bytes; both go on with the pixel size and the
// frame grid. Given a freshly made image, success fills exactly one of fileName and png.
bool ReadImage(FieldReader& r, fxImageDesc& image) {
  uint8_t kind = 0;
  size_t at = r.Offset();
  if (!r.U8(kind, "kind")) return false;
  if (kind == 0) {
    at = r.Offset();
    uint8_t length = 0;
    if (!r.U8(length, "name")) return false;
    if (length == 0) return r.FailAt(at, "name", "empty");
    at = r.Offset();
    if (!r.Text(length, image.fileName, "name")) return false;
    if (!fxIsImageNameAllowed(image.fileName))
      return r.FailAt(at, "name", "absolute, or leaves the particle texture folder");
  } else if (kind == 1) {
    at = r.Offset();
    uint32_t length = 0;
    if (!r.U32(length, "png length")) return false;
    // Tested before Blob, so a length above the limit is refused even if the file holds that many
    // bytes.
    if (length == 0 || length > FX_MAX_EMBEDDED_BYTES)
      return r.FailAt(
          at, "png length",
          std::to_string(length) + " outside 1.." + std::to_string(FX_MAX_EMBEDDED_BYTES));
    if (!r.Blob(length, image.png, "png")) return false;
  } else {
    return r.FailAt(at, "kind", "unknown image kind " + std::to_string(kind));
  }
  // The PNG is not decoded here; the size is taken as the file states it.
  uint16_t width = 0, height = 0;
  at = r.Offset();
  if (!r.U16(width, "width")) return false;
  if (width < 1 || width > FX_MAX_IMAGE_SIDE) return r.FailAt(at, "width", "out of range");
  at = r.Offset();
  if (!r.U16(height, "height")) return false;
  if (height < 1 || height > FX_MAX_IMAGE_SIDE) return r.FailAt(at, "height", "out of range");
  image.width = width;
  image.height = height;
  uint8_t across = 0, down = 0;
  at = r.Offset();
  if (!r.U8(across, "frames across")) return false;
  // Keeps each frame at least one pixel wide: 8 pixels allow 8 frames across but not 9.
  if (across < 1 || across > FX_MAX_FRAMES_PER_SIDE || across > width)
    return r.FailAt(at, "frames across", "out of range");
  at = r.Offset();
  if (!r.U8(down, "frames down")) return false;
  if (down < 1 || down > FX_MAX_FRAMES_PER_SIDE || down > height)
    return r.FailAt(at, "frames down", "out of range");
  image.framesX = across;
  image.framesY = down;
  return true;
}

// Fills one type in file order. images has to be the finished list, since it bounds both the image
// index and the frame number.
bool ReadType(FieldReader& r, fxTypeDesc& type, const std::vector<fxImageDesc>& images) {
  if (!r.Name(type.name, "name")) return false;
  int max = 0;
  size_t at = r.Offset();
  uint16_t maxParticles = 0;
  if (!r.U16(maxParticles, "max")) return false;
  max = maxParticles;
  if (max < 1 || max > FX_MAX_PARTICLES) return r.FailAt(at, "max", "out of range");
  type.maxParticles = max;
  if (!r.F32(type.emissionFactor, "emission", 0.0f, 100.0f)) return false;
  if (!ReadRange(r, type.lifeMin, type.lifeMax, "life", 0.0f, 3600.0f)) return false;
  // ReadRange accepts its lowest bound, so a life of exactly 0 gets this far. Testing the min
  // covers the max, which is not below it.
  if (type.lifeMin <= 0.0f) {
    // Reported at the min field, which is 8 bytes back.
    return r.FailAt(r.Offset() - 8, "life min", "not above 0");
  }
  if (!ReadRange(r, type.speedMin, type.speedMax, "speed", -kHuge, kHuge)) return false;
  if (!r.F32(type.direction, "direction", -kHuge, kHuge)) return false;
  if (!r.F32(type.spread, "spread", 0.0f, 360.0f)) return false;
  if (!r.F32(type.gravityX, "gravity x", -kHuge, kHuge)) return false;
  if (!r.F32(type.gravityY, "gravity y", -kHuge, kHuge)) return false;
  if (!r.F32(type.drag, "drag", 0.0f, 1000.0f)) return false;
  if (!ReadRange(r, type.angleMin, type.angleMax, "angle", -kHuge, kHuge)) return false;
  if (!ReadRange(r, type.spinMin, type.spinMax, "spin", -kHuge, kHuge)) return false;
  if (!r.Flag(type.alignToMotion, "align")) return false;
  if (!ReadCurve(r, type.size, "size", 0.0f, float(FX_MAX_IMAGE_SIDE))) return false;
  if (!r.F32(type.sizeRandom, "size random", 0.0f, 1.0f)) return false;
  if (!ReadColourCurve(r, type.colour)) return false;
  if (!ReadCurve(r, type.alpha, "alpha", 0.0f, 1.0f)) return false;
  at = r.Offset();
  uint16_t image = 0;
  if (!r.U16(image, "image")) return false;
  // Guards the lookup in images below. With an empty list any index fails.
  if (image >= images.size())
    return r.FailAt(at, "image",
                    "index " + std::to_string(image) + " out of range (" +
                        std::to_string(images.size()) + " images)");
  type.image = image;
  at = r.Offset();
  uint8_t mode = 0;
  if (!r.U8(mode, "frame mode")) return false;
  if (mode > uint8_t(fxFrameMode::Animated)) return r.FailAt(at, "frame mode", "unknown");
  type.frameMode = fxFrameMode(mode);
  at = r.Offset();
  uint16_t frame = 0;
  if (!r.U16(frame, "frame")) return false;
  // ReadImage keeps both factors in 1..64, so the product is 1..4096. A grid of 4 by 2 has the
  // frames 0..7.
  const int frames = images[image].framesX * images[image].framesY;
  if (frame >= frames)
    return r.FailAt(
        at, "frame",
        "index " + std::to_string(frame) + " out of range (" + std::to_string(frames) + " frames)");
  // The text form of random frames has no place for a number, so another value would be lost
  // there.
  if (type.frameMode == fxFrameMode::Random && frame != 0)
    return r.FailAt(at, "frame", "not 0 for random frames");
  type.frame = frame;
  at = r.Offset();
  if (!r.F32(type.frameRate, "frame rate", 0.0f, 1000.0f)) return false;
  // A -0 equals 0 in a comparison but has its sign bit set, so it is refused as well.
  if (type.frameMode != fxFrameMode::Animated && !IsPlainZero(type.frameRate))
    return r.FailAt(at, "frame rate", "not 0 without animation");
  at = r.Offset();
  uint8_t blend = 0;
  if (!r.U8(blend, "blend")) return false;
  if (blend > uint8_t(fxBlend::Additive)) return r.FailAt(at, "blend", "unknown");
  type.blend = fxBlend(blend);
  return true;
}

bool ReadEmitter(FieldReader& r, fxEmitterDesc& emitter, const std::vector<fxImageDesc>& images,
                 const std::string& scope) {
  r.SetScope(scope);
  if (!r.Name(emitter.name, "name")) return false;
  if (!r.F32(emitter.duration, "duration", 0.01f, 3600.0f)) return false;
  if (!r.Flag(emitter.loop, "loop")) return false;
  size_t at = r.Offset();
  uint8_t shape = 0;
  if (!r.U8(shape, "shape")) return false;
  if (shape > uint8_t(fxShape::Rectangle)) return r.FailAt(at, "shape", "unknown");
  emitter.shape = fxShape(shape);
  at = r.Offset();
  if (!r.F32(emitter.shapeA, "shape a", 0.0f, kHuge)) return false;
  const bool usesA = emitter.shape != fxShape::Point;
  if (!usesA && !IsPlainZero(emitter.shapeA))
    return r.FailAt(at, "shape a", "not 0 for this shape");
  at = r.Offset();
  if (!r.F32(emitter.shapeB, "shape b", 0.0f, kHuge)) return false;
  // Which shape uses which value is also laid down in EndShape and fxPrintEffectText; a new shape
  // has to be added to all three.
  const bool usesB = emitter.shape == fxShape::Ring || emitter.shape == fxShape::Rectangle;
  if (!usesB && !IsPlainZero(emitter.shapeB))
    return r.FailAt(at, "shape b", "not 0 for this shape");
  // Equal radii pass and give a ring without width.
  if (emitter.shape == fxShape::Ring && emitter.shapeB > emitter.shapeA)
    return r.FailAt(at, "shape b", "inner radius above the outer one");
  if (!ReadCurve(r, emitter.rate, "rate", 0.0f, 100000.0f)) return false;
  int bursts = 0;
  if (!r.Count8(bursts, "bursts", 0, FX_MAX_BURSTS, kBurstBytes)) return false;
  emitter.bursts.resize(size_t(bursts));
  for (int i = 0; i < bursts; ++i) {
    fxBurst& burst = emitter.bursts[size_t(i)];
    const std::string field = "burst " + std::to_string(i);
    at = r.Offset();
    if (!r.F32(burst.time, field + " time", 0.0f, 3600.0f)) return false;
    // With a duration of 2 seconds a burst at 1.5 passes and one at 2 does not.
    if (burst.time >= emitter.duration)
      return r.FailAt(at, field + " time", "not before the end of the duration");
    if (i > 0 && burst.time <= emitter.bursts[size_t(i - 1)].time)
      return r.FailAt(at, field + " time", "bursts out of order");
    at = r.Offset();
    uint16_t count = 0;
    if (!r.U16(count, field + " count")) return false;
    if (count < 1 || count > FX_MAX_PARTICLES)
      return r.FailAt(at, field + " count", "out of range");
    burst.count = count;
  }
  int types = 0;
  if (!r.Count8(types, "types", 1, FX_MAX_TYPES, kMinTypeBytes)) return false;
  emitter.types.resize(size_t(types));
  for (int i = 0; i < types; ++i) {
    // Gives messages a scope such as "emitter 0 type 2"; the next emitter sets its own on entry.
    r.SetScope(scope + " type " + std::to_string(i));
    if (!ReadType(r, emitter.types[size_t(i)], images)) return false;
  }
  return true;
}

}  // namespace

bool fxIsImageNameAllowed(std::string_view name) {
  if (name.empty() || name.size() > FX_MAX_NAME) return false;
  // A NUL would end the name early once it is used as a C string, so the name checked here and the
  // one looked up would differ.
  if (name.find('\0') != std::string_view::npos) return false;
  if (PathResolver::IsAbsoluteName(name)) return false;
  for (std::string_view part : PathResolver::SplitName(name))
    if (part == "..") return false;
  return true;
}

bool fxReadEffect(std::span<const uint8_t> bytes, fxEffectDesc& out, std::string& error) {
  // Cleared before anything is read, so each failing return leaves it empty.
  out = fxEffectDesc();
  FieldReader r(bytes);
  fxEffectDesc effect;
  // Only copies the reader's message, so a failure must have been recorded before this is called.
  const auto fail = [&] {
    error = r.Error();
    return false;
  };
  std::string magic;
  if (!r.Text(4, magic, "magic")) return fail();
  // FX_MAGIC has no closing NUL and is compared by length; Text has made sure of the four bytes.
  if (std::memcmp(magic.data(), FX_MAGIC, 4) != 0) {
    r.FailAt(0, "magic", "not \"PTFX\"");
    return fail();
  }
  uint16_t version = 0;
  if (!r.U16(version, "version")) return fail();
  if (version != FX_VERSION) {
    r.FailAt(4, "version", "unknown version " + std::to_string(version));
    return fail();
  }
  int images = 0;
  if (!r.Count16(images, "images", 0, FX_MAX_IMAGES, kMinImageBytes)) return fail();
  effect.images.resize(size_t(images));
  for (int i = 0; i < images; ++i) {
    r.SetScope("image " + std::to_string(i));
    if (!ReadImage(r, effect.images[size_t(i)])) return fail();
  }
  // Otherwise a bad emitter count would be reported under the last image.
  r.SetScope("");
  int emitters = 0;
  if (!r.Count16(emitters, "emitters", 1, FX_MAX_EMITTERS, kMinEmitterBytes)) return fail();
  effect.emitters.resize(size_t(emitters));
  for (int i = 0; i < emitters; ++i)
    if (!ReadEmitter(r, effect.emitters[size_t(i)], effect.images, "emitter " + std::to_string(i)))
      return fail();
  if (r.Left() != 0) {
    r.SetScope("");
    r.FailAt(r.Offset(), "end", std::to_string(r.Left()) + " bytes after the last emitter");
    return fail();
  }
  out = std::move(effect);
  error.clear();
  return true;
}
