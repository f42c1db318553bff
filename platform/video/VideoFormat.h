// The video layer's plain records: the picture header of a video stream and
// of every decoded picture (the fields of a Windows bitmap info header), the
// format of an audio stream (the fields of a wave format) and a video
// stream's timing.
#pragma once

#include <cstdint>

struct vidBitmapInfoHeader {
  uint32_t biSize = 40;  // bytes of this header; a picture's rows follow it
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // positive: rows stored bottom-up
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;  // FourCC of the stream, VID_BI_RGB for plain rows
  uint32_t biSizeImage = 0;    // bytes of the rows
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(vidBitmapInfoHeader) == 40);

struct vidAudioFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

inline constexpr uint32_t VID_BI_RGB = 0;

// Pictures wider or higher than this, or of size 0, are refused: AVI files
// are outside input.
inline constexpr int VID_MAX_SIDE = 4096;

// Bytes of one row of 24-bit pixels, padded to a multiple of 4.
constexpr int vidRgbRowPitch(int width) { return ((width * 24 + 31) / 8) & ~3; }

inline bool vidSideAccepted(int side) { return side > 0 && side <= VID_MAX_SIDE; }

// What a video stream declares about its pictures and their timing. The
// numbers come from the file: the layer keeps rate and scale within 32 bits,
// start and length at 0 or above, and the times below do not overflow.
struct vidVideoStream {
  vidBitmapInfoHeader format;  // the stream's own picture format
  int64_t rate = 0;            // rate / scale pictures per second
  int64_t scale = 0;
  int64_t start = 0;   // first picture, counted in pictures
  int64_t length = 0;  // pictures, at most those the stream's index lists

  // Milliseconds from 0 to the end of the stream: (start + length) x scale x
  // 1000 / rate, truncated, at most INT32_MAX; 0 when the rate is unknown.
  int64_t EndTime() const;
  // The picture a time falls on: time x rate / (scale x 1000), truncated,
  // counted from the stream's start.
  int64_t PictureAt(int64_t ms) const;
};
