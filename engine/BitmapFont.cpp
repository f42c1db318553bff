/*
 * Reads a text font file into one sprite per character and draws and measures strings with them.
 * The constructor converts the file to UTF-16 and hands it to Load, which takes it line by line: a
 * Bitmap line loads a texture page, and a Char line cuts a glyph from the page loaded last. Glyphs
 * and their spacing before and after share the character code as key. Render and GetTextWidth
 * apply the same spacing, scale and tracking, so alignment agrees with what is drawn.
 */
#include "engine/BitmapFont.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "engine/Engine_Impl.h"
#include "engine/TextConvert.h"
#include "platform/image/Image.h"
#include "platform/text/Utf16ToUtf8.h"

namespace {

// Limits of the font file format.
constexpr size_t kMaxFileNameLength = 254;
// Counted in UTF-16 units after the conversion; a longer text refuses the whole font.
constexpr size_t kMaxTextUnits = 8047;
// Too long a first line refuses the font; a later one is only skipped.
constexpr size_t kMaxLineLength = 255;
// In UTF-8 bytes, folder included; a longer path ends the load and keeps the glyphs made so far.
constexpr size_t kMaxTexturePathLength = 259;

// Scan-style matching over one line: a blank in a pattern matches any run of
// blanks, including none.
class LineScanner {
 public:
  // pos must not lie past the end of the line, since substr in Literal would throw.
  explicit LineScanner(std::u16string_view line, size_t pos = 0) : m_Line(line), m_Pos(pos) {}

  void SkipBlanks() {
    while (m_Pos < m_Line.size() && IsBlank(m_Line[m_Pos])) ++m_Pos;
  }
  bool Literal(std::u16string_view text) {
    if (m_Line.substr(m_Pos, text.size()) != text) return false;
    m_Pos += text.size();
    return true;
  }
  // A decimal integer with an optional sign, after any blanks.
  std::optional<int> Int() {
    SkipBlanks();
    bool negative = false;
    if (m_Pos < m_Line.size() && (m_Line[m_Pos] == u'+' || m_Line[m_Pos] == u'-')) {
      negative = m_Line[m_Pos++] == u'-';
    }
    long long value = 0;
    const size_t start = m_Pos;
    for (; m_Pos < m_Line.size() && m_Line[m_Pos] >= u'0' && m_Line[m_Pos] <= u'9'; ++m_Pos) {
      value = value * 10 + (m_Line[m_Pos] - u'0');
      // Stopping here keeps the sum from overflowing however many digits follow. One above INT_MAX
      // passes for the sake of the sign: -2147483648 is accepted, 2147483648 is refused below.
      if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (m_Pos == start) return std::nullopt;
    if (negative) value = -value;
    if (value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
  }
  // The following run of non-blank characters, after any blanks.
  std::u16string_view Word() {
    SkipBlanks();
    const size_t start = m_Pos;
    while (m_Pos < m_Line.size() && !IsBlank(m_Line[m_Pos])) ++m_Pos;
    return m_Line.substr(start, m_Pos - start);
  }

 private:
  static bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
  }

  std::u16string_view m_Line;
  size_t m_Pos;
};

// "Bitmap = name": the name, or nothing when the line does not match.
std::optional<std::u16string_view> ParseBitmapLine(std::u16string_view line) {
  LineScanner scan(line);
  if (!scan.Literal(u"Bitmap")) return std::nullopt;
  scan.SkipBlanks();
  if (!scan.Literal(u"=")) return std::nullopt;
  // The name ends at the first blank, so "Bitmap = my font.png" gives "my". It is a view into the
  // line, not a copy.
  std::u16string_view name = scan.Word();
  if (name.empty()) return std::nullopt;
  return name;
}

struct GlyphLine {
  char16_t code = 0;
  int x = 0, y = 0, w = 0, h = 0, pre = 0, post = 0;
};

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// "Char = code , x , y , w , h , pre , post" where the code is a quoted
// character or a hexadecimal number up to FF.
std::optional<GlyphLine> ParseGlyphLine(std::u16string_view line) {
  GlyphLine glyph;
  // Load has checked that the line holds a '=', so i starts just after it.
  size_t i = line.find(u'=') + 1;
  while (i < line.size() && line[i] == u' ') ++i;
  if (i < line.size() && line[i] == u'"') {
    if (i + 1 >= line.size()) return std::nullopt;
    // With the opening quote at i, the closing one is at i + 2. A character of two UTF-16 units
    // leaves i on the closing quote, so the comma expected below is not found and the line is
    // dropped.
    glyph.code = line[i + 1];
    i = std::min(i + 3, line.size());  // past the closing quote
  } else {
    // The digits 41 give 0x41, the letter A; with no digit at all the code stays 0.
    uint32_t code = 0;
    for (; i < line.size() && HexDigit(line[i]) >= 0; ++i) {
      code = (code << 4) | static_cast<uint32_t>(HexDigit(line[i]));
      if (code > 0xFF) return std::nullopt;
    }
    glyph.code = static_cast<char16_t>(code);
  }
  LineScanner scan(line, i);
  int* fields[] = {&glyph.x, &glyph.y, &glyph.w, &glyph.h, &glyph.pre, &glyph.post};
  // Each number needs its comma in front; whatever follows the sixth is ignored.
  for (int* field : fields) {
    scan.SkipBlanks();
    if (!scan.Literal(u",")) return std::nullopt;
    std::optional<int> value = scan.Int();
    if (!value) return std::nullopt;
    *field = *value;
  }
  return glyph;
}

// A glyph's rectangle lies inside a texture and its spacing is no wider than
// one, so no sum of glyphs leaves the range drawing computes in.
bool GlyphWithinLimits(const GlyphLine& g) {
  // Both ends are inclusive. Spacing may be negative, which pulls glyphs together; a position or
  // size may not.
  auto inside = [](int v, int low) { return v >= low && v <= IMG_MAX_SIDE; };
  return inside(g.x, 0) && inside(g.y, 0) && inside(g.w, 0) && inside(g.h, 0) &&
         inside(g.pre, -IMG_MAX_SIDE) && inside(g.post, -IMG_MAX_SIDE);
}

}  // namespace

engBitmapFont::engBitmapFont(const char* fileName, bool mipmap)
    : m_Engine(GetEngineInterface(ENGINE_VERSION)) {
  // An early return leaves a font without glyphs, which draws nothing and measures 0. The
  // interface is already taken by then, and the destructor releases it in this case too.
  if (!fileName || std::strlen(fileName) > kMaxFileNameLength) return;
  uint32_t size = 0;
  void* data = m_Engine->Resource_Load(fileName, &size);
  if (!data) return;
  const char* bytes = static_cast<const char*>(data);
  std::u16string text;
  // strnlen stops at the first zero byte or at size, so the data need not end in a zero.
  Utf8ToWide(std::string_view(bytes, strnlen(bytes, size)), text);
  m_Engine->Resource_Free(data);
  Load(fileName, text, mipmap);
}

engBitmapFont::~engBitmapFont() {
  // The sprites go before the textures they draw from, and the interface goes last because
  // Texture_Free is called through it.
  m_Glyphs.clear();
  if (m_Texture) m_Engine->Texture_Free(m_Texture);
  for (const engTextureHandle& texture : m_EarlierTextures) m_Engine->Texture_Free(texture);
  m_Engine->Interface_Release();
}

void engBitmapFont::Load(const char* fileName, std::u16string_view text, bool mipmap) {
  // A line ends at CR or LF; the breaks after it are skipped, so blank lines
  // do not count.
  size_t pos = 0;
  // A break at the very start of the text does give an empty first line, which then fails the
  // header test.
  auto nextLine = [&](std::u16string_view* line) {
    if (pos >= text.size()) return false;
    size_t end = text.find_first_of(u"\r\n", pos);
    if (end == std::u16string_view::npos) end = text.size();
    *line = text.substr(pos, end - pos);
    pos = end;
    while (pos < text.size() && (text[pos] == u'\r' || text[pos] == u'\n')) ++pos;
    return true;
  };

  std::u16string_view line;
  if (text.size() > kMaxTextUnits || !nextLine(&line) || line.size() > kMaxLineLength ||
      line.find(u"[ENGINEFONT]") == std::u16string_view::npos) {
    m_Engine->System_LogRefusal("Font %s has incorrect format.", fileName);
    return;
  }

  std::string folder(fileName);
  // Texture names are relative to the font file: "Data/Fonts/a.fnt" gives "Data/Fonts/". A slash
  // is looked for only when there is no backslash.
  size_t cut = folder.rfind('\\');
  if (cut == std::string::npos) cut = folder.rfind('/');
  folder.resize(cut == std::string::npos ? 0 : cut + 1);

  while (nextLine(&line)) {
    if (line.size() > kMaxLineLength) continue;
    if (line.starts_with(u"Bitma")) {
      std::optional<std::u16string_view> name = ParseBitmapLine(line);
      if (!name) continue;
      const std::string path = folder + Utf16ToUtf8(*name);
      if (path.size() > kMaxTexturePathLength) break;
      // Glyphs already made keep the earlier page, so it is freed with the font.
      if (m_Texture) m_EarlierTextures.push_back(m_Texture);
      m_Texture = m_Engine->Texture_Load(path.c_str(), 0, mipmap);
      // Later glyphs would have no page, so reading stops; those already made stay usable with the
      // earlier pages.
      if (!m_Texture) break;
    } else if (line.starts_with(u"Cha") && line.find(u'=') != std::u16string_view::npos) {
      std::optional<GlyphLine> glyph = ParseGlyphLine(line);
      if (!glyph) continue;
      if (!GlyphWithinLimits(*glyph)) {
        m_Engine->System_LogRefusal("Font %s: a glyph's rectangle or spacing is out of range.",
                                    fileName);
        continue;
      }
      const auto x = static_cast<float>(glyph->x), y = static_cast<float>(glyph->y);
      const auto w = static_cast<float>(glyph->w), h = static_cast<float>(glyph->h);
      // The sprite takes the page loaded last, so a Bitmap line must come before its glyphs. A
      // repeated code replaces the earlier glyph. The three maps get the same keys here, which the
      // at() calls in GetTextWidth rely on.
      m_Glyphs[glyph->code] = std::make_unique<engQuadSprite>(m_Texture, x, y, w, h);
      m_Pre[glyph->code] = static_cast<float>(glyph->pre);
      m_Post[glyph->code] = static_cast<float>(glyph->post);
      // The tallest glyph sets the line step in Render.
      if (h > height) height = h;
    }
  }
}

// The font keeps ownership of the sprite; a code without a glyph gives null.
engQuadSprite* engBitmapFont::GetGlyph(char16_t code) const {
  auto it = m_Glyphs.find(code);
  return it == m_Glyphs.end() ? nullptr : it->second.get();
}

float engBitmapFont::GetPre(char16_t code) const {
  auto it = m_Pre.find(code);
  return it == m_Pre.end() ? 0.0f : it->second;
}

float engBitmapFont::GetPost(char16_t code) const {
  auto it = m_Post.find(code);
  return it == m_Post.end() ? 0.0f : it->second;
}

// The colour is also stored because Render sets it again around each glyph it draws.
void engBitmapFont::SetColor(uint32_t colour) {
  m_Colour = colour;
  for (auto& [code, glyph] : m_Glyphs) glyph->SetColor(colour);
}

void engBitmapFont::SetZ(float z) {
  m_Z = z;
  for (auto& [code, glyph] : m_Glyphs) glyph->SetZ(z);
}

void engBitmapFont::SetBlendMode(int blend) {
  m_Blend = blend;
  for (auto& [code, glyph] : m_Glyphs) glyph->quad.blend = blend;
}

// Characters without a glyph take no room. Three glyphs of width 10, pre 1 and post 2 with
// tracking 0 sum to 39; scale 2 and proportion 1 make that 78. Without multiline only the text up
// to the first newline is measured.
float engBitmapFont::GetTextWidth(std::u16string_view text, bool multiline) const {
  float widest = 0.0f;
  bool first = true;
  size_t i = 0;
  do {
    float sum = 0.0f;
    for (; i < text.size() && text[i] != u'\n'; ++i) {
      auto it = m_Glyphs.find(text[i]);
      if (it == m_Glyphs.end()) continue;
      sum += it->second->width + m_Pre.at(text[i]) + m_Post.at(text[i]) + tracking;
    }
    if (!multiline) return sum * scale * proportion;
    // The first line counts even when negative spacing makes its sum negative; compared with the
    // starting 0 it would be lost.
    if (first || sum > widest) widest = sum;
    first = false;
    while (i < text.size() && (text[i] == u'\n' || text[i] == u'\r')) ++i;
  } while (i < text.size());
  return widest * scale * proportion;
}

// With a highlightIndex, drawing stops after that character and the pen position goes to penX and
// penY, if both are given. The index counts UTF-16 units, newlines included; if the text ends
// before it, the whole text is drawn and the pen outputs stay untouched.
void engBitmapFont::Render(float x, float y, int align, std::u16string_view text,
                           const int* highlightIndex, const int* highlightAlpha, float* penX,
                           float* penY) {
  auto lineStart = [&](std::u16string_view line) {
    switch (align & 3) {
      case FONT_ALIGN_RIGHT:
        return x - GetTextWidth(line);
      case FONT_ALIGN_CENTER:
        // Truncating keeps centring from adding half a pixel: a width of 75 moves the start 37 to
        // the left.
        return x - std::trunc(GetTextWidth(line) * 0.5f);
      default:
        return x;
    }
  };
  auto reportPen = [&](float px) {
    if (penX && penY) {
      *penX = px;
      *penY = y;
    }
  };

  float pen = lineStart(text);
  for (size_t i = 0; i < text.size(); ++i) {
    const bool highlighted = highlightIndex && *highlightIndex == static_cast<int>(i);
    const char16_t c = text[i];
    if (c == u'\n') {
      // Height 21, scale 1 and spacing 1.25 step 26 down; proportion acts only across the line.
      y += std::trunc(height * scale * spacing);
      pen = lineStart(text.substr(i + 1));
    } else if (auto it = m_Glyphs.find(c); it != m_Glyphs.end()) {
      engQuadSprite& glyph = *it->second;
      const float hscale = scale * proportion;
      // From pen 100 with pre 2, width 10, post 1, tracking 0 and hscale 1, the glyph stands at
      // 102 and the next pen is 113.
      pen += m_Pre[c] * hscale;
      glyph.SetColor(m_Colour);
      if (highlighted && highlightAlpha) {
        // The highlight is white with the given alpha, whatever the font's colour; the colour is
        // put back after drawing, since the sprite serves every occurrence of the character.
        glyph.SetColor((static_cast<uint32_t>(*highlightAlpha) << 24) | 0xFFFFFF);
      }
      glyph.RenderTransformed(pen, y, rotation, hscale, scale);
      glyph.SetColor(m_Colour);
      pen += (glyph.width + m_Post[c] + tracking) * hscale;
    }
    // Outside the glyph branch, so a newline or a character without a glyph also ends the drawing;
    // after a newline the pen is at the start of the next line.
    if (highlighted) {
      reportPen(pen);
      return;
    }
  }
}
