// Texture coordinates quantized four at once against one at a time: the
// same 16.16 values for ties of either sign, the clamp, non-numbers and
// coordinates of every magnitude.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/gfx/TexelQuantize.h"

namespace {

void ExpectFourAtOnceMatch(const std::vector<float>& coords, int size) {
  for (size_t i = 0; i + 4 <= coords.size(); i += 4) {
    int64_t four[4];
    gfxQuantizeTexels(&coords[i], size, four);
    for (int k = 0; k < 4; ++k)
      ASSERT_EQ(four[k], gfxQuantizeTexel(coords[i + k], size))
          << "coordinate " << coords[i + k] << " size " << size;
  }
}

TEST(TexelQuantize, FourAtOnceGiveTheValuesOfOneAtATime) {
  const float inf = std::numeric_limits<float>::infinity();
  const int sizes[] = {1, 3, 7, 256, 1000, 16384};
  std::mt19937 random(4242);
  for (int size : sizes) {
    std::vector<float> coords = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -1.0f,
                                 inf,
                                 -inf,
                                 NAN,
                                 -NAN,
                                 std::numeric_limits<float>::denorm_min(),
                                 -std::numeric_limits<float>::denorm_min(),
                                 1e30f,
                                 -1e30f,
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max()};
    // Halves of the 16.16 grid, both signs, near zero and far out: ties
    // round away from zero.
    for (int64_t whole : {0LL, 1LL, 2LL, 3LL, 65535LL, 65536LL, 1000001LL, (1LL << 22) - 1})
      for (float sign : {1.0f, -1.0f}) {
        coords.push_back(sign * (float(whole) + 0.5f) / 65536.0f / float(size));
        coords.push_back(sign * float(whole) / 65536.0f / float(size));
      }
    // Around the clamp at 2^40 in 16.16.
    const float edge = float(int64_t(1) << 40) / 65536.0f / float(size);
    for (float f : {edge, std::nextafter(edge, inf), std::nextafter(edge, 0.0f)})
      coords.push_back(f), coords.push_back(-f);
    for (int i = 0; i < 4000; ++i) {
      uint32_t bits = random();
      float f;
      if (i % 2 == 0) {
        std::memcpy(&f, &bits, sizeof f);  // any float at all
      } else {
        f = std::uniform_real_distribution<float>(-3.0f, 3.0f)(random);
      }
      coords.push_back(f);
    }
    while (coords.size() % 4 != 0) coords.push_back(0.25f);
    ExpectFourAtOnceMatch(coords, size);
  }
}

}  // namespace
