// A sprite's pixels as the datacheck rules read them, for rules about
// where a piece starts on a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A sprite's rectangle: its size, its hot spot and its alpha bytes, row by
// row.
struct TPicturePixels {
  int width = 0, height = 0;
  float hotX = 0.0f, hotY = 0.0f;
  std::vector<uint8_t> alpha;

  // Whether the point (from the rectangle's top-left corner) lies on a
  // pixel whose alpha reaches a tenth, as the games' hit tests take it.
  bool Opaque(float x, float y) const {
    constexpr uint8_t kTenth = 26;  // the least byte whose fraction reaches 0.1
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(width) &&
          y < static_cast<float>(height)))
      return false;
    const size_t at = size_t(static_cast<int>(y)) * size_t(width) + size_t(static_cast<int>(x));
    return at < alpha.size() && alpha[at] >= kTenth;
  }
};

// The pixels of a sprite by name; null when it has none (the sprite checks
// tell why).
using TPictureLookup = std::function<const TPicturePixels*(const std::string& name)>;
