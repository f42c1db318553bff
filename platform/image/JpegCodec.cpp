// JPEG reading and writing through libjpeg; its fatal errors return here by
// longjmp, so no C++ object is created between setjmp and the library calls.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "platform/image/Image.h"

namespace {

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(error->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

// Warnings are passed over, except compressed data ending before the last
// row: the rest would be made up, so such a file (a truncated one above all)
// is refused there, before its made-up rows cost time and memory. A file
// that lacks only its end marker is read.
void OnJpegEmit(j_common_ptr info, int level) {
  if (level >= 0 || info->err->msg_code != JWRN_HIT_MARKER || !info->is_decompressor) return;
  const auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->output_scanline < d->output_height) OnJpegError(info);
}

// Inverted C,M,Y,K bytes (as a little-endian value) to opaque ARGB.
uint32_t CmykToArgb(uint32_t p) {
  const uint32_t c = p & 0xFF, m = (p >> 8) & 0xFF, y = (p >> 16) & 0xFF, k = p >> 24;
  auto times = [k](uint32_t v) { return (v * k + 127) / 255; };
  return 0xFF000000u | (times(c) << 16) | (times(m) << 8) | times(y);
}

// libjpeg's own buffers (whole-image coefficients of progressive files) stay
// below this; a file needing more is refused.
constexpr long kMaxJpegWorkMemory = 256L * 1024 * 1024;

}  // namespace

bool imgDecodeJpeg(std::span<const uint8_t> data, imgImage& out) {
  jpeg_decompress_struct info;
  JpegError error;
  std::vector<uint32_t> pixels;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.output_message = OnJpegMessage;
  error.manager.emit_message = OnJpegEmit;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxJpegWorkMemory;
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // CMYK and YCCK come out as CMYK, inverted as Adobe's files store it.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  const int width = int(info.output_width);
  const int height = int(info.output_height);
  if (width <= 0 || height <= 0 || width > IMG_MAX_SIDE || height > IMG_MAX_SIDE) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Rows are added as they decode, so memory follows the data there is.
  while (info.output_scanline < info.output_height) {
    const size_t at = size_t(info.output_scanline) * width;
    pixels.resize(at + size_t(width));
    JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + at);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Both layouts are four bytes a pixel: B,G,R,A or C,M,Y,K.
  for (uint32_t& p : pixels) p = cmyk ? CmykToArgb(p) : p | 0xFF000000u;
  out.width = width;
  out.height = height;
  out.hasAlpha = false;
  out.pixels = std::move(pixels);
  return true;
}

bool imgSaveJpeg(const char* path, const uint32_t* pixels, int width, int height, int pitchPixels,
                 int quality) {
  if (!path || !pixels || width <= 0 || height <= 0) return false;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.output_message = OnJpegMessage;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::fclose(file);
    std::remove(path);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const uint32_t* rowPixels = pixels + size_t(info.next_scanline) * pitchPixels;
    JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(rowPixels));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}
