// AVI files the tests make themselves: plain 24-bit pictures written byte by
// byte (with an optional PCM audio stream), pictures already compressed
// (one packet per picture under a FourCC), and FFV1 files made with
// libavcodec's lossless encoder and libavformat's AVI muxer, so decoded
// pixels compare exactly with the pattern.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct AviLayout {
  int width = 16;
  int height = 8;
  int frames = 10;
  uint32_t rate = 20;  // rate / scale pictures per second
  uint32_t scale = 1;
  uint32_t start = 0;  // the video stream's first picture number
  bool video = true;
  bool audio = false;  // 8 kHz mono 16-bit PCM beside the pictures
};

// The pattern's colour (0xRRGGBB) at x, y (y from the top) of a picture.
uint32_t AviPatternRgb(int frame, int x, int y);

// The pattern as BGR24 rows, bottom-up, each padded to 4 bytes: what the
// video layer hands out for that picture.
std::vector<uint8_t> AviPatternBottomUp(int frame, int width, int height);

// An uncompressed 24-bit AVI of the pattern, with an index.
std::string MakeUncompressedAvi(const AviLayout& layout);

// An AVI whose pictures are the given packets under the FourCC (e.g. "MPNG"
// with PNG files as packets); the header declares the layout's size and bitCount.
std::string MakeCompressedAvi(const AviLayout& layout, const char* fourcc, int bitCount,
                              const std::vector<std::string>& packets);

// An FFV1 AVI of the pattern written to path; false when FFmpeg refuses.
bool WriteFfv1Avi(const std::filesystem::path& path, const AviLayout& layout);
