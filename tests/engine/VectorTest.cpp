/*
 * Pins down how exact the vector helpers are. FastInverseSqrt, Normalize and the angle between two
 * vectors are approximate and are held to narrow bands, while NormalizeVector2, Length and the
 * angle of a single vector are compared at float precision.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/Vector.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

TEST(FastInverseSqrt, KnownValues) {
  // The true results are 1 and 0.5. Both expected values fall 0.16 percent short, so an exact root
  // would fail this test too.
  EXPECT_NEAR(FastInverseSqrt(1.0f), 0.99840f, 1e-5f);
  EXPECT_NEAR(FastInverseSqrt(4.0f), 0.49920f, 1e-5f);
}

TEST(EngVector, NormalizeLengthStaysWithinTheApproximationBand) {
  // Sweep directions and magnitudes from tiny to large.
  for (float scale : {1e-3f, 0.5f, 1.0f, 3.0f, 77.0f, 1e4f}) {
    for (int step = 0; step < 360; ++step) {
      const float a = step * kPi / 180.0f;
      engVector v(std::cos(a) * scale, std::sin(a) * scale);
      v.Normalize();
      const float len = std::sqrt(v.x * v.x + v.y * v.y);
      EXPECT_GE(len, 0.9983f) << scale << " " << step;
      EXPECT_LE(len, 1.0001f) << scale << " " << step;
    }
  }
}

TEST(EngVector, ZeroVectorStaysZeroUnderBothNormalisations) {
  engVector fast;
  fast.Normalize();
  EXPECT_EQ(fast, engVector(0.0f, 0.0f));

  engVector exact;
  // Dividing by a length of zero would turn both components into NaN.
  NormalizeVector2(&exact);
  EXPECT_EQ(exact, engVector(0.0f, 0.0f));
}

TEST(EngVector, ExactNormalisation) {
  engVector v(3.0f, -4.0f);
  NormalizeVector2(&v);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, -0.8f);
  EXPECT_FLOAT_EQ(engVector(3.0f, 4.0f).Length(), 5.0f);
}

TEST(EngVector, RotateTurnsXTowardsY) {
  engVector v(1.0f, 0.0f);
  v.Rotate(kPi / 2.0f);
  EXPECT_NEAR(v.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);

  engVector w(2.0f, 3.0f);
  w.Rotate(kPi);
  EXPECT_NEAR(w.x, -2.0f, 1e-5f);
  EXPECT_NEAR(w.y, -3.0f, 1e-5f);
}

TEST(EngVector, AngleAloneIsTheDirection) {
  EXPECT_FLOAT_EQ(engVector(0.0f, 1.0f).Angle(), kPi / 2.0f);
  EXPECT_FLOAT_EQ(engVector(-1.0f, 0.0f).Angle(), kPi);
  EXPECT_FLOAT_EQ(engVector(0.0f, -2.0f).Angle(), -kPi / 2.0f);
}

TEST(EngVector, AngleBetweenVectorsUsesTheApproximateNormalisation) {
  const engVector x(1.0f, 0.0f);
  // Each copy of x is normalised to a length of about 0.9984, so their dot product is about 0.9968
  // and its arc cosine about 0.08 instead of 0.
  const float parallel = x.Angle(&x);
  EXPECT_GT(parallel, 0.07f);
  EXPECT_LT(parallel, 0.09f);

  const engVector y(0.0f, 5.0f);
  // At a right angle the dot product is zero whatever the lengths, so the error vanishes.
  EXPECT_FLOAT_EQ(x.Angle(&y), kPi / 2.0f);
}

TEST(EngVector, AngleOfParallelVectorsIsNeverNaN) {
  // Some magnitudes normalise to a length just above 1.
  for (int i = 1; i < 2000; ++i) {
    const engVector v(i * 0.37f, 0.0f);
    // A dot product above 1 lies outside the domain of the arc cosine, which would return NaN.
    EXPECT_FALSE(std::isnan(v.Angle(&v))) << v.x;
  }
}
