/*
 * Converts effects between an editable text form and the description, in both directions.
 * fxParseEffectText feeds the text line by line to a TextParser, which opens sections, hands each
 * key to the handler of the current section and reports the first error with its line number.
 * Image sizes and shape values depend on several keys that may come in any order, so they are
 * settled when the section closes. fxPrintEffectText writes sections in the order the parser
 * demands and floats in a form that reads back to the same value. The limits of the binary format
 * are not applied here; the parser checks only what the text itself needs.
 */
#include "platform/particles/EffectText.h"

#include <charconv>
#include <map>
#include <sstream>

#include "platform/image/Image.h"

namespace {

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each group of three bytes becomes four characters of 6 bits. The reserve rounds the groups up: 4
// bytes take (4 + 2) / 3 * 4 = 8 characters.
std::string EncodeBase64(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Bytes past the end count as 0 and their characters become '=' below. The single byte 0x4D
    // gives 0x4D0000, whose top two sextets are 19 and 16, so it is written "TQ==".
    const uint32_t n = uint32_t(bytes[i]) << 16 |
                       (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
  }
  return out;
}

// Collects 6 bits per character and emits a byte whenever 8 are held. Characters outside the
// alphabet, blanks included, and anything after a '=' fail. Padding may be left out: "TQ" gives
// the same byte as "TQ==". Empty text gives an empty vector, not a failure.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int held = 0;
  size_t padding = 0;
  for (char c : text) {
    if (c == '=') {
      ++padding;
      continue;
    }
    const size_t value = kBase64.find(c);
    if (value == std::string_view::npos || padding > 0) return std::nullopt;
    // Bits already emitted move up and finally fall off the top; at most 12 bits are still wanted
    // at a time, so 32 are enough.
    bits = bits << 6 | uint32_t(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      // The cast drops the emitted bits above the byte. For "TQ", bits is 19 * 64 + 16 = 1232 with
      // 12 held; shifted by the remaining 4 that is 77, or 0x4D.
      out.push_back(uint8_t(bits >> held));
    }
  }
  if (padding > 2) return std::nullopt;
  return out;
}

// Includes the carriage return, so text with CRLF line ends parses the same.
std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Runs of blanks count as one gap, so no word is empty. The words are views into s and last only
// as long as its characters.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

bool ParseFloat(std::string_view s, float& out) {
  // The whole word has to be used up, so "1.5x" fails. from_chars ignores the locale, so the
  // decimal sign is a point everywhere; it takes no leading '+'.
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  return error == std::errc() && end == s.data() + s.size();
}

bool ParseInt(std::string_view s, int& out) {
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  return error == std::errc() && end == s.data() + s.size();
}

std::string Number(float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Hex(uint32_t rgb) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out(6, '0');
  // Fills from the right, one digit per 4 bits, so leading zeros stay: 0x00FF80 gives "00FF80".
  // Bits above the low 24 are not written.
  for (int i = 5; i >= 0; --i, rgb >>= 4) out[size_t(i)] = digits[rgb & 15];
  return out;
}

// Fills the description line by line; a section is completed (image sizes,
// shape values) when the next one opens or the text ends.
class TextParser {
 public:
  // Both arguments are kept as references and have to outlive the parser.
  TextParser(const fxImageSource& images, fxEffectDesc& out) : m_Images(images), m_Out(out) {}

  // Handles one line without its newline. Blank and comment lines change nothing; after a false
  // result the parser is not meant to be fed further.
  bool Line(int number, std::string_view line) {
    m_Line = number;
    // Cuts at the first '#' wherever it stands, so a name or value cannot contain one.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) return true;
    if (line.front() == '[') return OpenSection(line);
    // Splits at the first '=' only, so the padding at the end of base64 data stays in the value.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return Fail("expected \"key = value\"");
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    switch (m_Section) {
      case Part::None:
        return Fail("a key before the first section");
      case Part::Image:
        return ImageKey(key, value);
      case Part::Emitter:
        return EmitterKey(key, value);
      case Part::Type:
        return TypeKey(key, value);
    }
    return true;
  }

  // Has to be called after the last line: it closes the section still open, which no later header
  // would do. Errors about a missing emitter or type carry the number of the last line.
  bool Finish() {
    if (!EndSection()) return false;
    if (m_Out.emitters.empty()) return Fail("no emitter");
    for (fxEmitterDesc& emitter : m_Out.emitters)
      if (emitter.types.empty()) return Fail("emitter \"" + emitter.name + "\" has no type");
    return true;
  }

  const std::string& Error() const { return m_Error; }

 private:
  enum class Part { None, Image, Emitter, Type };
  struct ImageState {
    // Empty until one of the three keys is seen, which is how a second one is noticed.
    std::string source;  // "file", "embed" or "data"
    bool sized = false;
    int line = 0;
  };
  struct ShapeState {
    // Values by key name, held back because the shape may be named after them. The transparent
    // comparison lets EndShape search with a string_view.
    std::map<std::string, float, std::less<>> values;
    int line = 0;
  };

  // Always returns false, so callers can return it or put it after "||".
  bool Fail(std::string reason) {
    m_Error = "line " + std::to_string(m_Line) + ": " + std::move(reason);
    return false;
  }

  // Closes the previous section, then adds a new record that the key handlers reach through
  // back(). Names are single words and may be left out, so "[image]" gives an image with an empty
  // name.
  bool OpenSection(std::string_view line) {
    if (line.back() != ']') return Fail("a section line ends with ']'");
    const std::vector<std::string_view> words = Words(line.substr(1, line.size() - 2));
    if (words.empty() || words.size() > 2) return Fail("expected [image|emitter|type NAME]");
    // Must run before a record is added below, since EndImage and EndShape work on the last image
    // or emitter.
    if (!EndSection()) return false;
    const std::string name(words.size() == 2 ? words[1] : std::string_view());
    if (words[0] == "image") {
      if (!m_Out.emitters.empty()) return Fail("images come before the emitters");
      if (m_ImageIndex.count(name)) return Fail("image \"" + name + "\" given twice");
      // Taken before emplace_back, so the size is the index the new image is about to get.
      m_ImageIndex[name] = int(m_Out.images.size());
      m_Out.images.emplace_back();
      m_Image = ImageState{"", false, m_Line};
      m_Section = Part::Image;
    } else if (words[0] == "emitter") {
      m_Out.emitters.emplace_back();
      m_Out.emitters.back().name = name;
      // Starts with no values, so none carry over from the emitter before, and notes the header
      // line for errors found at the close.
      m_Shape = ShapeState{{}, m_Line};
      m_Section = Part::Emitter;
    } else if (words[0] == "type") {
      if (m_Out.emitters.empty()) return Fail("a type before the first emitter");
      m_Out.emitters.back().types.emplace_back();
      m_Out.emitters.back().types.back().name = name;
      m_Section = Part::Type;
    } else {
      return Fail("unknown section \"" + std::string(words[0]) + "\"");
    }
    return true;
  }

  bool EndSection() {
    if (m_Section == Part::Image) return EndImage();
    if (m_Section == Part::Emitter) return EndShape();
    return true;
  }

  // Settles bytes and size. An embedded image must be readable; a named file may be unreadable if
  // its size was given. Whenever bytes are at hand they must decode, and a stated size must match
  // the decoded one.
  bool EndImage() {
    const int line = m_Line;
    // Errors found here belong to the section's header, not to the line that closed it. The old
    // number is put back only on success, as a failure ends the parse.
    m_Line = m_Image.line;
    fxImageDesc& image = m_Out.images.back();
    if (m_Image.source.empty()) return Fail("image without file, embed or data");
    std::optional<std::vector<uint8_t>> bytes;
    // The bytes are already decoded from the text, so the image source is not asked.
    if (m_Image.source == "data") {
      bytes = image.png;
    } else if (m_Images) {
      bytes = m_Images(m_Image.source == "embed" ? m_EmbedName : image.fileName);
    }
    if (m_Image.source == "embed") {
      if (!bytes) return Fail("cannot read image \"" + m_EmbedName + "\"");
      image.png = *bytes;
    }
    if (bytes) {
      imgImage decoded;
      if (!imgDecode(*bytes, decoded)) return Fail("image data does not decode");
      if (m_Image.sized && (decoded.width != image.width || decoded.height != image.height))
        return Fail("size " + std::to_string(image.width) + " " + std::to_string(image.height) +
                    " differs from the image's " + std::to_string(decoded.width) + " " +
                    std::to_string(decoded.height));
      image.width = decoded.width;
      image.height = decoded.height;
    } else if (!m_Image.sized) {
      // Reached for a named file without bytes, because there was no source or it could not read
      // the file; with no size key nothing tells the size.
      return Fail("cannot read image \"" + image.fileName + "\" for its size");
    }
    m_Line = line;
    return true;
  }

  // Moves the collected values into shapeA and shapeB according to the final shape. A value the
  // text leaves out stays at its default 0.
  bool EndShape() {
    fxEmitterDesc& emitter = m_Out.emitters.back();
    const int line = m_Line;
    m_Line = m_Shape.line;
    // Erases what it uses, so whatever is left in the map afterwards does not belong to the shape.
    const auto take = [&](std::string_view key, float& out) {
      const auto it = m_Shape.values.find(key);
      if (it == m_Shape.values.end()) return;
      out = it->second;
      m_Shape.values.erase(it);
    };
    switch (emitter.shape) {
      case fxShape::Point:
        break;
      case fxShape::Line:
        take("length", emitter.shapeA);
        break;
      case fxShape::Circle:
        take("radius", emitter.shapeA);
        break;
      case fxShape::Ring:
        take("radius", emitter.shapeA);
        take("inner_radius", emitter.shapeB);
        break;
      case fxShape::Rectangle:
        take("width", emitter.shapeA);
        take("height", emitter.shapeB);
        break;
    }
    // A circle with "length = 5" ends here. Of several leftovers the alphabetically first is
    // named, as the map is sorted.
    if (!m_Shape.values.empty())
      return Fail("\"" + m_Shape.values.begin()->first + "\" is not used by this shape");
    m_Line = line;
    return true;
  }

  // Only records what the keys say; whether source and size agree is left to EndImage, so "size"
  // may stand before "file".
  bool ImageKey(std::string_view key, std::string_view value) {
    fxImageDesc& image = m_Out.images.back();
    if (key == "file" || key == "embed" || key == "data") {
      if (!m_Image.source.empty()) return Fail("an image has one of file, embed or data");
      if (value.empty()) return Fail("empty " + std::string(key));
      m_Image.source = std::string(key);
      if (key == "file") {
        image.fileName = std::string(value);
      } else if (key == "embed") {
        // Kept outside the description, which holds either a file name or bytes; EndImage reads
        // the bytes under this name.
        m_EmbedName = std::string(value);
      } else {
        std::optional<std::vector<uint8_t>> bytes = DecodeBase64(value);
        // Also refuses text that decodes to no bytes, since empty png means the image is given by
        // file name.
        if (!bytes || bytes->empty()) return Fail("data is not base64");
        image.png = std::move(*bytes);
      }
      return true;
    }
    if (key == "size") {
      if (!Ints(value, image.width, image.height)) return Fail("expected \"size = W H\"");
      m_Image.sized = true;
      return true;
    }
    if (key == "frames") {
      if (!Ints(value, image.framesX, image.framesY)) return Fail("expected \"frames = X Y\"");
      return true;
    }
    return Unknown(key);
  }

  bool EmitterKey(std::string_view key, std::string_view value) {
    fxEmitterDesc& emitter = m_Out.emitters.back();
    if (key == "duration") return Float(value, emitter.duration);
    if (key == "loop") return Bool(value, emitter.loop);
    if (key == "shape") {
      static const std::map<std::string_view, fxShape> shapes = {{"point", fxShape::Point},
                                                                 {"line", fxShape::Line},
                                                                 {"circle", fxShape::Circle},
                                                                 {"ring", fxShape::Ring},
                                                                 {"rectangle", fxShape::Rectangle}};
      const auto it = shapes.find(value);
      if (it == shapes.end()) return Fail("unknown shape \"" + std::string(value) + "\"");
      emitter.shape = it->second;
      return true;
    }
    if (key == "length" || key == "radius" || key == "inner_radius" || key == "width" ||
        key == "height") {
      float v = 0.0f;
      if (!Float(value, v)) return false;
      // A repeated key replaces the earlier value.
      m_Shape.values[std::string(key)] = v;
      return true;
    }
    if (key == "rate") return Curve(value, emitter.rate);
    if (key == "burst") {
      const std::vector<std::string_view> words = Words(value);
      fxBurst burst;
      if (words.size() != 2 || !ParseFloat(words[0], burst.time) ||
          !ParseInt(words[1], burst.count))
        return Fail("expected \"burst = TIME COUNT\"");
      // Bursts add up in the order of the text and are not sorted; the binary reader requires
      // their times to rise.
      emitter.bursts.push_back(burst);
      return true;
    }
    return Unknown(key);
  }

  bool TypeKey(std::string_view key, std::string_view value) {
    fxTypeDesc& type = m_Out.emitters.back().types.back();
    if (key == "image") {
      // Every image is known by now, because OpenSection refuses an image after the first emitter.
      // The name becomes an index, and a type without this key keeps index 0.
      const auto it = m_ImageIndex.find(std::string(value));
      if (it == m_ImageIndex.end()) return Fail("no image \"" + std::string(value) + "\"");
      type.image = it->second;
      return true;
    }
    if (key == "max") return Int(value, type.maxParticles);
    if (key == "emission") return Float(value, type.emissionFactor);
    if (key == "life") return Range(value, type.lifeMin, type.lifeMax);
    if (key == "speed") return Range(value, type.speedMin, type.speedMax);
    if (key == "direction") return Float(value, type.direction);
    if (key == "spread") return Float(value, type.spread);
    if (key == "gravity") return Pair(value, type.gravityX, type.gravityY);
    if (key == "drag") return Float(value, type.drag);
    if (key == "angle") return Range(value, type.angleMin, type.angleMax);
    if (key == "spin") return Range(value, type.spinMin, type.spinMax);
    if (key == "align") return Bool(value, type.alignToMotion);
    if (key == "size") return Curve(value, type.size);
    if (key == "size_random") return Float(value, type.sizeRandom);
    if (key == "alpha") return Curve(value, type.alpha);
    if (key == "colour") return ColourCurve(value, type.colour);
    if (key == "frame") return Frame(value, type);
    if (key == "blend") {
      if (value == "alpha")
        type.blend = fxBlend::Alpha;
      else if (value == "additive")
        type.blend = fxBlend::Additive;
      else
        return Fail("blend is alpha or additive");
      return true;
    }
    return Unknown(key);
  }

  // Each form is recognised by its word count and first word together, so "random 3" matches none
  // and gets the general message.
  bool Frame(std::string_view value, fxTypeDesc& type) {
    const std::vector<std::string_view> words = Words(value);
    if (words.size() == 2 && words[0] == "fixed" && ParseInt(words[1], type.frame)) {
      type.frameMode = fxFrameMode::Fixed;
      return true;
    }
    if (words.size() == 1 && words[0] == "random") {
      type.frameMode = fxFrameMode::Random;
      // Clears a number set by an earlier "fixed" line; the binary reader refuses random frames
      // with another value.
      type.frame = 0;
      return true;
    }
    if (words.size() >= 2 && words.size() <= 3 && words[0] == "animated" &&
        ParseFloat(words[1], type.frameRate)) {
      type.frameMode = fxFrameMode::Animated;
      // The default for a missing third word: "animated 12" starts at frame 0, "animated 12 3" at
      // frame 3.
      type.frame = 0;
      if (words.size() == 3 && !ParseInt(words[2], type.frame)) return Fail("bad first frame");
      return true;
    }
    return Fail("expected \"frame = fixed N\", \"random\" or \"animated FPS [FIRST]\"");
  }

  bool Unknown(std::string_view key) { return Fail("unknown key \"" + std::string(key) + "\""); }
  bool Float(std::string_view value, float& out) {
    return ParseFloat(value, out) || Fail(std::string(1, '"').append(value) + "\" is not a number");
  }
  bool Int(std::string_view value, int& out) {
    return ParseInt(value, out) || Fail("\"" + std::string(value) + "\" is not a whole number");
  }
  bool Bool(std::string_view value, bool& out) {
    if (value != "0" && value != "1") return Fail("expected 0 or 1");
    out = value == "1";
    return true;
  }
  // Unlike its neighbours it sets no message on failure; the caller has to call Fail with its own.
  bool Ints(std::string_view value, int& a, int& b) {
    const std::vector<std::string_view> words = Words(value);
    return words.size() == 2 && ParseInt(words[0], a) && ParseInt(words[1], b);
  }
  bool Pair(std::string_view value, float& a, float& b) {
    const std::vector<std::string_view> words = Words(value);
    if (words.size() == 2 && ParseFloat(words[0], a) && ParseFloat(words[1], b)) return true;
    return Fail("expected two numbers");
  }
  // "MIN MAX", or one value for both.
  bool Range(std::string_view value, float& low, float& high) {
    const std::vector<std::string_view> words = Words(value);
    if (words.size() == 1) {
      if (!Float(words[0], low)) return false;
      high = low;
      return true;
    }
    return Pair(value, low, high);
  }
  // "T:V T:V ...", or one value held over the whole span.
  bool Curve(std::string_view value, std::vector<fxKey>& keys) {
    // Drops the default key of the description, and the keys of an earlier line with the same
    // name.
    keys.clear();
    const std::vector<std::string_view> words = Words(value);
    if (words.empty()) return Fail("a curve needs a key");
    for (std::string_view word : words) {
      fxKey key;
      const size_t colon = word.find(':');
      // A word without a colon counts only when it stands alone, and its time stays 0: "8" gives
      // the key (0, 8), "0:16 1:4" gives two keys, and "0:16 4" fails.
      const bool ok = colon == std::string_view::npos
                          ? words.size() == 1 && ParseFloat(word, key.value)
                          : ParseFloat(word.substr(0, colon), key.time) &&
                                ParseFloat(word.substr(colon + 1), key.value);
      if (!ok) return Fail("bad curve key \"" + std::string(word) + "\"");
      keys.push_back(key);
    }
    return true;
  }
  bool ColourCurve(std::string_view value, std::vector<fxColourKey>& keys) {
    keys.clear();
    const std::vector<std::string_view> words = Words(value);
    if (words.empty()) return Fail("a curve needs a key");
    for (std::string_view word : words) {
      fxColourKey key;
      const size_t colon = word.find(':');
      std::string_view hex = word;
      bool ok = true;
      if (colon != std::string_view::npos) {
        ok = ParseFloat(word.substr(0, colon), key.time);
        hex = word.substr(colon + 1);
      } else {
        ok = words.size() == 1;
      }
      const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), key.rgb, 16);
      // from_chars would accept fewer digits, so the length is tested separately. Exactly six
      // digits also keep the top byte at 0, as the binary reader requires.
      ok = ok && hex.size() == 6 && error == std::errc() && end == hex.data() + hex.size();
      if (!ok) return Fail("bad colour key \"" + std::string(word) + "\" (T:RRGGBB)");
      keys.push_back(key);
    }
    return true;
  }

  const fxImageSource& m_Images;
  fxEffectDesc& m_Out;
  Part m_Section = Part::None;
  int m_Line = 0;
  std::string m_Error;
  // Image name to index in m_Out.images.
  std::map<std::string, int> m_ImageIndex;
  ImageState m_Image;
  std::string m_EmbedName;
  ShapeState m_Shape;
};

void PrintCurve(std::ostringstream& out, const char* key, const std::vector<fxKey>& keys) {
  out << key << " =";
  for (const fxKey& k : keys) out << ' ' << Number(k.time) << ':' << Number(k.value);
  out << '\n';
}

}  // namespace

// Works on a local description and moves it out at the end, so on failure out stays cleared and
// error holds the message with its line number.
bool fxParseEffectText(std::string_view text, const fxImageSource& images, fxEffectDesc& out,
                       std::string& error) {
  out = fxEffectDesc();
  fxEffectDesc parsed;
  TextParser parser(images, parsed);
  int number = 0;
  size_t start = 0;
  // The "<=" gives one more, empty line after a final newline, and one for empty text, which then
  // fails in Finish as having no emitter.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    if (!parser.Line(++number, text.substr(start, end - start))) {
      error = parser.Error();
      return false;
    }
    start = end + 1;
  }
  if (!parser.Finish()) {
    error = parser.Error();
    return false;
  }
  out = std::move(parsed);
  error.clear();
  return true;
}

// The output holds just the description: the original image and embed names are not part of it, so
// images are numbered and embedded ones are written out as data.
std::string fxPrintEffectText(const fxEffectDesc& effect) {
  // Indexed by the value of fxShape, so the order has to follow the enum: Ring is 3 and gives
  // "ring". The names must match those in EmitterKey.
  static const char* const shapes[] = {"point", "line", "circle", "ring", "rectangle"};
  std::ostringstream out;
  for (size_t i = 0; i < effect.images.size(); ++i) {
    const fxImageDesc& image = effect.images[i];
    // The number is the position in the vector. Types refer to "image2" by the same rule, and the
    // parser gives that section index 2 again.
    out << "[image image" << i << "]\n";
    if (image.png.empty())
      out << "file = " << image.fileName << '\n';
    else
      out << "data = " << EncodeBase64(image.png) << '\n';
    // Lets text that names a file be parsed where the image cannot be read; where it can, EndImage
    // compares the two sizes.
    out << "size = " << image.width << ' ' << image.height << '\n';
    out << "frames = " << image.framesX << ' ' << image.framesY << "\n\n";
  }
  for (const fxEmitterDesc& emitter : effect.emitters) {
    out << "[emitter " << emitter.name << "]\n";
    out << "duration = " << Number(emitter.duration) << '\n';
    out << "loop = " << (emitter.loop ? 1 : 0) << '\n';
    out << "shape = " << shapes[size_t(emitter.shape)] << '\n';
    // Writes only the values the shape uses, because EndShape refuses the others.
    switch (emitter.shape) {
      case fxShape::Point:
        break;
      case fxShape::Line:
        out << "length = " << Number(emitter.shapeA) << '\n';
        break;
      case fxShape::Circle:
        out << "radius = " << Number(emitter.shapeA) << '\n';
        break;
      case fxShape::Ring:
        out << "radius = " << Number(emitter.shapeA) << '\n';
        out << "inner_radius = " << Number(emitter.shapeB) << '\n';
        break;
      case fxShape::Rectangle:
        out << "width = " << Number(emitter.shapeA) << '\n';
        out << "height = " << Number(emitter.shapeB) << '\n';
        break;
    }
    PrintCurve(out, "rate", emitter.rate);
    for (const fxBurst& burst : emitter.bursts)
      out << "burst = " << Number(burst.time) << ' ' << burst.count << '\n';
    out << '\n';
    for (const fxTypeDesc& type : emitter.types) {
      out << "[type " << type.name << "]\n";
      out << "image = image" << type.image << '\n';
      out << "max = " << type.maxParticles << '\n';
      out << "emission = " << Number(type.emissionFactor) << '\n';
      out << "life = " << Number(type.lifeMin) << ' ' << Number(type.lifeMax) << '\n';
      out << "speed = " << Number(type.speedMin) << ' ' << Number(type.speedMax) << '\n';
      out << "direction = " << Number(type.direction) << '\n';
      out << "spread = " << Number(type.spread) << '\n';
      out << "gravity = " << Number(type.gravityX) << ' ' << Number(type.gravityY) << '\n';
      out << "drag = " << Number(type.drag) << '\n';
      out << "angle = " << Number(type.angleMin) << ' ' << Number(type.angleMax) << '\n';
      out << "spin = " << Number(type.spinMin) << ' ' << Number(type.spinMax) << '\n';
      out << "align = " << (type.alignToMotion ? 1 : 0) << '\n';
      PrintCurve(out, "size", type.size);
      out << "size_random = " << Number(type.sizeRandom) << '\n';
      out << "colour =";
      // The time is always written, even for a single key, so a key not at time 0 survives.
      for (const fxColourKey& k : type.colour) out << ' ' << Number(k.time) << ':' << Hex(k.rgb);
      out << '\n';
      PrintCurve(out, "alpha", type.alpha);
      switch (type.frameMode) {
        case fxFrameMode::Fixed:
          out << "frame = fixed " << type.frame << '\n';
          break;
        case fxFrameMode::Random:
          out << "frame = random\n";
          break;
        case fxFrameMode::Animated:
          // The first frame is written even when it is 0, where the parser would supply it.
          out << "frame = animated " << Number(type.frameRate) << ' ' << type.frame << '\n';
          break;
      }
      out << "blend = " << (type.blend == fxBlend::Additive ? "additive" : "alpha") << "\n\n";
    }
  }
  return out.str();
}
