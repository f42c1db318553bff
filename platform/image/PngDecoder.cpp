// PNG through libpng's row interface, into B,G,R,A bytes (which is ARGB as a
// little-endian 32-bit value). Every file comes out as its stored values
// scaled to 8 bits, without gamma conversion, so images show as they were
// saved; interlaced files are put together by libpng. libpng's errors return
// here by longjmp, so no C++ object is created between setjmp and its calls.
#include <png.h>

#include <cstring>

#include "platform/image/Image.h"

namespace {

// Deflate packs at most 1032 bytes into one, so a file shorter than its
// pixel bytes over that cannot hold them: refused before anything is
// allocated for them. The header chunk comes first, at a fixed place.
bool PixelsCanFit(std::span<const uint8_t> d) {
  if (d.size() < 33) return false;
  auto be32 = [&](size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) |
           d[at + 3];
  };
  const uint64_t width = be32(16), height = be32(20);
  if (width == 0 || height == 0 || width > IMG_MAX_SIDE || height > IMG_MAX_SIDE) return false;
  const int depth = d[24], colourType = d[25];
  const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  const uint64_t rowBytes = (width * uint64_t(depth) * channels + 7) / 8;
  return height * rowBytes <= uint64_t(d.size()) * 1032;
}

struct MemoryReader {
  std::span<const uint8_t> data;
  size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->data.size() - reader->at) png_error(png, "file cut short");
  std::memcpy(out, reader->data.data() + reader->at, length);
  reader->at += length;
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool imgDecodePng(std::span<const uint8_t> data, imgImage& out) {
  if (!PixelsCanFit(data)) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemoryReader reader{data};
  std::vector<uint32_t> pixels;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_set_user_limits(png, IMG_MAX_SIDE, IMG_MAX_SIDE);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);

  // Everything to 8-bit B,G,R,A: palettes and small greys expanded,
  // transparency chunks made alpha, 16-bit values scaled.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  (void)png_set_interlace_handling(png);  // the passes are read by png_read_image
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row size");

  pixels.resize(size_t(width) * height);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(pixels.data() + size_t(y) * width);
  png_read_image(png, rows.data());  // what follows the pixels is not needed
  png_destroy_read_struct(&png, &info, nullptr);

  out.width = int(width);
  out.height = int(height);
  out.hasAlpha = alpha;
  out.pixels = std::move(pixels);
  return true;
}
