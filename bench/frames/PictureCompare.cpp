/*
 * Sums the per-channel distances of two pictures and counts the pixels that lie far apart.
 */
#include "PictureCompare.h"

#include <algorithm>
#include <cstdlib>

PictureDifference ComparePictures(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  PictureDifference d;
  // Unequal sizes or empty pictures get the worst values, so Close() is false.
  if (a.size() != b.size() || a.empty()) {
    d.mean = 255;
    d.shareOver = 1;
    d.largest = 255;
    return d;
  }
  uint64_t sum = 0, far = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int diff = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
      sum += uint64_t(diff);
      most = std::max(most, diff);
    }
    // Counts a pixel once, however many channels differ; exactly kFar is not yet far.
    far += most > PictureDifference::kFar;
    d.largest = std::max(d.largest, most);
  }
  d.mean = double(sum) / double(a.size() * 3);
  d.shareOver = double(far) / double(a.size());
  return d;
}
