// fontgen: renders a TrueType font at one pixel size into the engine's bitmap
// font form: a PNG page of white glyphs with a soft dark outline (so a font
// colour tints the letters and the outline stays dark) and the "[ENGINEFONT]"
// description naming it.
//
//   fontgen FONT.ttf SIZE OUTLINE OUT.fnt [RRGGBB]
//
// The optional hexadecimal colour paints the letters in that colour instead
// of white, for a font whose colour must survive a white tint.
// The page is written beside OUT.fnt under the same name with ".png". The
// character set is printable ASCII, Latin-1 and the typographic punctuation
// the interface texts use. Output depends only on the inputs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Glyph {
  char32_t code = 0;
  int width = 0;    // cell width with the outline
  int left = 0;     // bearing of the bitmap
  int advance = 0;  // pen advance in pixels
  std::vector<uint8_t> coverage;  // bitmap coverage, width x cellHeight
  int x = 0, y = 0;               // place on the page
};

std::vector<char32_t> CharacterSet() {
  std::vector<char32_t> codes;
  for (char32_t c = 0x20; c < 0x7F; ++c) codes.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x2022})
    codes.push_back(c);
  return codes;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: fontgen FONT.ttf SIZE OUTLINE OUT.fnt [RRGGBB]\n");
    return 2;
  }
  const unsigned long fillColour = argc == 6 ? std::strtoul(argv[5], nullptr, 16) : 0xFFFFFFul;
  const int fillR = int((fillColour >> 16) & 0xFF), fillG = int((fillColour >> 8) & 0xFF),
            fillB = int(fillColour & 0xFF);
  const std::string fontPath = argv[1];
  const int size = std::atoi(argv[2]);
  const int outline = std::atoi(argv[3]);
  const std::filesystem::path fntPath = argv[4];
  if (size < 4 || size > 200 || outline < 0 || outline > 8) {
    std::fprintf(stderr, "fontgen: size or outline out of range\n");
    return 2;
  }

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, fontPath.c_str(), 0, &face) ||
      FT_Set_Pixel_Sizes(face, 0, FT_UInt(size))) {
    std::fprintf(stderr, "fontgen: cannot open %s\n", fontPath.c_str());
    return 1;
  }
  const int ascender = int(face->size->metrics.ascender >> 6);
  const int descender = int(-(face->size->metrics.descender >> 6));
  const int cellHeight = ascender + descender + 2 * outline;

  std::vector<Glyph> glyphs;
  for (char32_t code : CharacterSet()) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 && code != 0x20) continue;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
    const FT_GlyphSlot slot = face->glyph;
    Glyph glyph;
    glyph.code = code;
    glyph.advance = int(slot->advance.x >> 6);
    glyph.left = slot->bitmap_left;
    const int bw = int(slot->bitmap.width), bh = int(slot->bitmap.rows);
    glyph.width = bw > 0 ? bw + 2 * outline : 0;
    glyph.coverage.assign(size_t(std::max(glyph.width, 0)) * size_t(cellHeight), 0);
    const int top = ascender - slot->bitmap_top + outline;
    for (int row = 0; row < bh; ++row)
      for (int col = 0; col < bw; ++col) {
        const int y = top + row;
        if (y < 0 || y >= cellHeight) continue;
        glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(col + outline)] =
            slot->bitmap.buffer[row * slot->bitmap.pitch + col];
      }
    glyphs.push_back(std::move(glyph));
  }

  // Shelf packing into a page 512 wide, glyphs two pixels apart.
  const int pageWidth = 512;
  int x = 1, y = 1;
  for (Glyph& glyph : glyphs) {
    if (x + glyph.width + 1 > pageWidth) {
      x = 1;
      y += cellHeight + 2;
    }
    glyph.x = x;
    glyph.y = y;
    x += glyph.width + 2;
  }
  int pageHeight = 16;
  while (pageHeight < y + cellHeight + 1) pageHeight *= 2;

  // White letters over an outline of warm dark brown, its alpha a disc
  // dilation of the coverage.
  std::vector<uint8_t> rgba(size_t(pageWidth) * size_t(pageHeight) * 4, 0);
  for (const Glyph& glyph : glyphs) {
    for (int gy = 0; gy < cellHeight; ++gy)
      for (int gx = 0; gx < glyph.width; ++gx) {
        const auto at = [&](int px, int py) -> int {
          if (px < 0 || py < 0 || px >= glyph.width || py >= cellHeight) return 0;
          return glyph.coverage[size_t(py) * size_t(glyph.width) + size_t(px)];
        };
        const int fill = at(gx, gy);
        int ring = 0;
        for (int dy = -outline; dy <= outline; ++dy)
          for (int dx = -outline; dx <= outline; ++dx) {
            const float distance = std::sqrt(float(dx * dx + dy * dy));
            if (distance > float(outline) + 0.5f) continue;
            const float fade = std::clamp(float(outline) + 0.5f - distance, 0.0f, 1.0f);
            ring = std::max(ring, int(float(at(gx + dx, gy + dy)) * fade));
          }
        const int ringAlpha = ring * 200 / 255;
        const int alpha = std::max(fill, ringAlpha);
        if (alpha == 0) continue;
        // Colour: the fill over the outline colour, by the fill's share.
        const int r = (fillR * fill + 48 * (alpha - fill)) / alpha;
        const int g = (fillG * fill + 28 * (alpha - fill)) / alpha;
        const int b = (fillB * fill + 16 * (alpha - fill)) / alpha;
        uint8_t* p =
            &rgba[(size_t(glyph.y + gy) * size_t(pageWidth) + size_t(glyph.x + gx)) * 4];
        p[0] = uint8_t(r);
        p[1] = uint8_t(g);
        p[2] = uint8_t(b);
        p[3] = uint8_t(alpha);
      }
  }

  std::filesystem::path pngPath = fntPath;
  pngPath.replace_extension(".png");
  if (!WritePng(pngPath.string(), pageWidth, pageHeight, rgba)) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", pngPath.c_str());
    return 1;
  }
  std::string text = "[ENGINEFONT]\nBitmap = " + pngPath.filename().string() + "\n";
  for (const Glyph& glyph : glyphs) {
    const int pre = glyph.width > 0 ? glyph.left - outline : 0;
    const int post = glyph.advance - pre - glyph.width;
    text += "Char = \"";
    AppendUtf8(text, glyph.code);
    text += "\"," + std::to_string(glyph.x) + "," + std::to_string(glyph.y) + "," +
            std::to_string(glyph.width) + "," + std::to_string(cellHeight) + "," +
            std::to_string(pre) + "," + std::to_string(post) + "\n";
  }
  FILE* out = std::fopen(fntPath.c_str(), "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out)) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", fntPath.c_str());
    return 1;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
