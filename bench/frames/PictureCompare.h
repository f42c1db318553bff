// How far two pictures of the same frame lie apart, so that a renderer that
// draws fast but wrong cannot pass the frame suite.
#pragma once

#include <cstdint>
#include <vector>

struct PictureDifference {
  double mean = 0;       // mean absolute difference per colour channel, 0..255
  double shareOver = 0;  // share of pixels with a channel more than kFar apart
  int largest = 0;       // largest channel difference
  static constexpr int kFar = 24;
  // Rounding, filtering and edge rules of different renderers stay well
  // inside these; a missing or misplaced quad does not.
  bool Close() const { return mean <= 1.5 && shareOver <= 0.005; }
};

// Red, green and blue of ARGB pixels; alpha is not compared.
PictureDifference ComparePictures(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
