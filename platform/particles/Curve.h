// Evaluation of the effect curves: keys sorted by time, linear between keys,
// the first and last values held before and after them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/particles/EffectDesc.h"

inline float fxEvaluate(const std::vector<fxKey>& keys, float t) {
  if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (keys[i].time < t) ++i;
  const fxKey& a = keys[i - 1];
  const fxKey& b = keys[i];
  return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
}

// 0x00RRGGBB, each channel interpolated on its own.
inline uint32_t fxEvaluate(const std::vector<fxColourKey>& keys, float t) {
  if (keys.size() == 1 || t <= keys.front().time) return keys.front().rgb;
  if (t >= keys.back().time) return keys.back().rgb;
  size_t i = 1;
  while (keys[i].time < t) ++i;
  const fxColourKey& a = keys[i - 1];
  const fxColourKey& b = keys[i];
  const float f = (t - a.time) / (b.time - a.time);
  uint32_t rgb = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float ca = float((a.rgb >> shift) & 0xFF), cb = float((b.rgb >> shift) & 0xFF);
    rgb |= uint32_t(ca + (cb - ca) * f + 0.5f) << shift;
  }
  return rgb;
}

// The integral of a curve over [t0, t1] (fractions of the timeline), in
// value × fraction; exact for the piecewise-linear curve.
inline double fxIntegrate(const std::vector<fxKey>& keys, double t0, double t1) {
  const auto at = [&keys](double t) { return double(fxEvaluate(keys, float(t))); };
  // Split at the keys inside the span, then trapezoids are exact.
  double sum = 0.0, from = t0;
  for (const fxKey& key : keys) {
    if (key.time <= from) continue;
    if (key.time >= t1) break;
    sum += (at(from) + at(key.time)) * 0.5 * (key.time - from);
    from = key.time;
  }
  return sum + (at(from) + at(t1)) * 0.5 * (t1 - from);
}
