#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "InstalledGfxEngine.h"
#include "engine/QuadSprite.h"
#include "engine/TexturePixels.h"
#include "support/PngFixture.h"

namespace {

constexpr uint32_t kOpaque = 0xFF808080u;
constexpr uint32_t kClear = 0x00808080u;

class TexturePixels : public InstalledGfxEngineTest {
 protected:
  // A width x height texture, transparent but for the listed opaque texels.
  engTextureHandle MakeMask(int width, int height, std::vector<std::pair<int, int>> opaque,
                            uint32_t visible = kOpaque) {
    std::vector<uint32_t> texels(size_t(width) * height, kClear);
    for (auto [x, y] : opaque) texels[size_t(y) * width + x] = visible;
    return MakeTexture(width, height, texels);
  }
};

TEST_F(TexturePixels, AlphaAgainstThreshold) {
  struct Case {
    uint32_t alpha;
    float threshold;
    bool hit;
  };
  const Case cases[] = {{25, 0.1f, false}, {26, 0.1f, true},   {50, 0.2f, false},
                        {51, 0.2f, true},  {254, 1.0f, false}, {255, 1.0f, true},
                        {0, 0.0f, true},   {0, 0.01f, false}};
  for (const Case& c : cases) {
    engTextureHandle texture = MakeTexture(2, 2, std::vector<uint32_t>(4, c.alpha << 24));
    engQuadSprite sprite(texture, 0, 0, 2, 2);
    EXPECT_EQ(SpriteAlphaHitTest(&sprite, {1.5f, 1.5f}, 0.0f, c.threshold, false, false, false),
              c.hit)
        << "alpha " << c.alpha << " threshold " << c.threshold;
    engine->Texture_Free(texture);
  }
  EXPECT_FLOAT_EQ(ChannelFraction(255), 1.0f);
  EXPECT_GT(ChannelFraction(51), 0.2f);
}

TEST_F(TexturePixels, BoundsRectOnlyAndMissingTexture) {
  engTextureHandle texture = MakeMask(4, 4, {{1, 1}});
  engQuadSprite sprite(texture, 0, 0, 4, 4);
  EXPECT_TRUE(SpriteAlphaHitTest(&sprite, {1.2f, 1.9f}, 0.0f, 0.1f, false, false, false));
  EXPECT_FALSE(SpriteAlphaHitTest(&sprite, {2.5f, 2.5f}, 0.0f, 0.1f, false, false, false));
  // The bounds alone decide with the rect-only flag, even over clear texels.
  EXPECT_TRUE(SpriteAlphaHitTest(&sprite, {2.5f, 2.5f}, 0.0f, 0.1f, true, false, false));
  EXPECT_FALSE(SpriteAlphaHitTest(&sprite, {4.0f, 0.0f}, 0.0f, 0.1f, true, false, false));
  EXPECT_FALSE(SpriteAlphaHitTest(&sprite, {-0.5f, 0.0f}, 0.0f, 0.1f, true, false, false));
  EXPECT_FALSE(SpriteAlphaHitTest(nullptr, {1, 1}, 0.0f, 0.1f, true, false, false));
  engQuadSprite bare(engTextureHandle(), 0, 0, 4, 4);
  EXPECT_FALSE(SpriteAlphaHitTest(&bare, {1, 1}, 0.0f, 0.1f, true, false, false));
  engine->Texture_Free(texture);
}

TEST_F(TexturePixels, RotatedSpriteIsTestedWhereItIsDrawn) {
  // An 8 x 4 sprite whose only visible texel is (1, 1), hot spot (2, 2).
  engTextureHandle texture = MakeMask(8, 4, {{1, 1}});
  engQuadSprite sprite(texture, 0, 0, 8, 4);
  sprite.hotX = 2.0f;
  sprite.hotY = 2.0f;
  // Drawn a quarter turn round the hot spot, texel (1, 1) shows at (2, 1).
  const float quarter = std::numbers::pi_v<float> / 2;
  EXPECT_TRUE(SpriteAlphaHitTest(&sprite, {2.5f, 1.5f}, quarter, 0.1f, false, false, false));
  EXPECT_FALSE(SpriteAlphaHitTest(&sprite, {1.5f, 1.5f}, quarter, 0.1f, false, false, false));
  EXPECT_FALSE(SpriteAlphaHitTest(&sprite, {2.5f, 1.5f}, 0.0f, 0.1f, false, false, false));
  EXPECT_TRUE(SpriteAlphaHitTest(&sprite, {1.5f, 1.5f}, 0.0f, 0.1f, false, false, false));
  // A half turn maps it to (2, 2); the bounds follow the turned point.
  EXPECT_TRUE(SpriteAlphaHitTest(&sprite, {2.5f, 2.5f}, 2 * quarter, 0.1f, false, false, false));
  EXPECT_FALSE(SpriteAlphaHitTest(&sprite, {7.5f, 1.5f}, 2 * quarter, 0.1f, true, false, false));
  engine->Texture_Free(texture);
}

TEST_F(TexturePixels, TextureRectangleOffsetsAndRowPitch) {
  // A 64 x 8 atlas; the cell at (32, 0) has its corner texel visible.
  engTextureHandle texture = MakeMask(64, 8, {{32, 0}, {3, 1}});
  engQuadSprite cell(texture, 32, 0, 16, 8);
  EXPECT_TRUE(SpriteAlphaHitTest(&cell, {0.0f, 0.0f}, 0.0f, 0.1f, false, false, true));
  EXPECT_FALSE(SpriteAlphaHitTest(&cell, {0.0f, 0.0f}, 0.0f, 0.1f, false, false, false));
  EXPECT_FALSE(SpriteAlphaHitTest(&cell, {16.0f, 0.0f}, 0.0f, 0.1f, true, false, true));

  // Bounds of the rectangle's size: rows are still a texture width apart,
  // so (3, 1) is the texel found, not (19, 0).
  engQuadSprite left(texture, 0, 0, 16, 8);
  EXPECT_TRUE(SpriteAlphaHitTest(&left, {3.5f, 1.5f}, 0.0f, 0.1f, false, true, false));
  EXPECT_FALSE(SpriteAlphaHitTest(&left, {16.5f, 0.5f}, 0.0f, 0.1f, true, true, false));

  // A rectangle reaching past the texture: points beyond it are misses.
  engQuadSprite past(texture, 56, 0, 16, 8);
  EXPECT_FALSE(SpriteAlphaHitTest(&past, {10.0f, 7.0f}, 0.0f, 0.0f, false, true, true));
  EXPECT_TRUE(SpriteAlphaHitTest(&past, {10.0f, 7.0f}, 0.0f, 0.0f, true, true, true));
  engine->Texture_Free(texture);
}

struct VectorMaskState {
  std::vector<uint8_t> mask_bits;
  float mask_width = 0, mask_height = 0;
};
struct OwnedMaskState {
  std::unique_ptr<uint8_t[]> mask_bits;
  int mask_byte_count = 0;
  float mask_width = 0, mask_height = 0;
};

TEST(BitMask, AddressingAndBounds) {
  VectorMaskState state{{0, 0, 0x80, 0x01}, 10, 3};  // 30 bits in 4 bytes
  struct Case {
    engVector point;
    bool hit;
  };
  const Case cases[] = {
      {{3.0f, 2.0f}, true},    // index 10 * 2 + 3 = 23: byte 2, bit 7
      {{3.9f, 2.9f}, true},    // truncated to the same texel
      {{4.0f, 2.0f}, true},    // index 24: byte 3, bit 0
      {{2.0f, 2.0f}, false},   // index 22
      {{10.0f, 0.0f}, false},  // right of the mask
      {{-0.5f, 0.0f}, false},  // left of it
      {{0.0f, 3.0f}, false},   // below it
  };
  for (const Case& c : cases)
    EXPECT_EQ(TestBitMask(&state, c.point), c.hit) << c.point.x << ", " << c.point.y;
  EXPECT_FALSE(TestBitMask(static_cast<VectorMaskState*>(nullptr), {3.0f, 2.0f}));

  // A mask file claiming more pixels than it holds bytes for.
  OwnedMaskState claimed;
  claimed.mask_bits = std::make_unique<uint8_t[]>(4);
  std::fill_n(claimed.mask_bits.get(), 4, 0xFF);
  claimed.mask_byte_count = 4;
  claimed.mask_width = 100;
  claimed.mask_height = 100;
  EXPECT_TRUE(TestBitMask(&claimed, {31.0f, 0.0f}));
  EXPECT_FALSE(TestBitMask(&claimed, {32.0f, 0.0f}));
  EXPECT_FALSE(TestBitMask(&claimed, {50.0f, 50.0f}));
  OwnedMaskState empty;
  empty.mask_width = 10;
  empty.mask_height = 10;
  EXPECT_FALSE(TestBitMask(&empty, {1.0f, 1.0f}));
}

TEST_F(TexturePixels, OverlapOfAtlasCells) {
  // One 16 x 8 atlas: the left cell shows texel (2, 2), the right cell (13, 5).
  engTextureHandle atlas = MakeMask(16, 8, {{2, 2}, {13, 5}});
  engQuadSprite a(atlas, 0, 0, 8, 8);
  engQuadSprite b(atlas, 8, 0, 8, 8);
  // B's visible texel (5, 5) of its cell lands on A's (2, 2).
  engine->locks = 0;
  EXPECT_TRUE(SpritesOverlapByAlpha(&a, 10, 10, &b, 7, 7, 0, 0.2f));
  EXPECT_EQ(engine->locks, 1);  // one texture, locked once
  EXPECT_TRUE(SpritesOverlapByAlpha(&b, 7, 7, &a, 10, 10, 0, 0.2f));
  EXPECT_FALSE(SpritesOverlapByAlpha(&a, 10, 10, &b, 10, 10, 0, 0.2f));
  EXPECT_FALSE(SpritesOverlapByAlpha(&a, 10, 10, &b, 8, 7, 0, 0.2f));
  // Far apart: the boxes decide before any lock.
  engine->locks = 0;
  EXPECT_FALSE(SpritesOverlapByAlpha(&a, 0, 0, &b, 100, 0, 0, 0.2f));
  EXPECT_EQ(engine->locks, 0);
  EXPECT_FALSE(SpritesOverlapByAlpha(&a, 0, 0, nullptr, 0, 0, 0, 0.2f));
  engine->Texture_Free(atlas);
}

// The overlap is decided by the pairs of visible texels that meet, a
// texel of A meeting the texel of B its offset truncates to: so at every
// offset, fractions included, it matches a look at all the pairs.
TEST_F(TexturePixels, OverlapAtFractionalOffsetsMatchesEveryTexelPair) {
  const std::vector<std::pair<int, int>> seenA = {{0, 0}, {5, 4}, {2, 3}};
  const std::vector<std::pair<int, int>> seenB = {{0, 6}, {3, 0}, {1, 2}};
  engTextureHandle first = MakeMask(6, 5, seenA);
  engTextureHandle second = MakeMask(4, 7, seenB);
  engQuadSprite a(first, 0, 0, 6, 5);
  engQuadSprite b(second, 0, 0, 4, 7);
  const auto expected = [&](float xA, float yA, float xB, float yB) {
    // The two boxes moved so the nearer corner stands at 0, as the test does.
    const float x = std::min(xA, xB), y = std::min(yA, yB);
    for (const auto& [i, j] : seenA) {
      const float fx = float(i) + (xA - x) - (xB - x), fy = float(j) + (yA - y) - (yB - y);
      const int bx = static_cast<int>(fx), by = static_cast<int>(fy);
      if (bx < 0 || by < 0 || bx >= 4 || by >= 7) continue;
      for (const auto& seen : seenB)
        if (seen == std::make_pair(bx, by)) return true;
    }
    return false;
  };
  int meetings = 0;
  for (float dx = -7.0f; dx <= 7.0f; dx += 0.25f)
    for (float dy = -8.0f; dy <= 8.0f; dy += 0.25f) {
      const bool want = expected(10.0f, 20.0f, 10.0f + dx, 20.0f + dy);
      meetings += want;
      ASSERT_EQ(SpritesOverlapByAlpha(&a, 10.0f, 20.0f, &b, 10.0f + dx, 20.0f + dy, 0, 0.2f), want)
          << dx << ", " << dy;
    }
  EXPECT_GT(meetings, 0);
  engine->Texture_Free(first);
  engine->Texture_Free(second);
}

TEST_F(TexturePixels, OverlapOfSeparateTexturesAndStrictThreshold) {
  engTextureHandle first = MakeMask(4, 4, {{0, 0}}, 0x33FFFFFFu);   // alpha 51
  engTextureHandle second = MakeMask(4, 4, {{3, 3}}, 0x32FFFFFFu);  // alpha 50
  engQuadSprite a(first, 0, 0, 4, 4);
  engQuadSprite b(second, 0, 0, 4, 4);
  engine->locks = 0;
  EXPECT_TRUE(SpritesOverlapByAlpha(&a, 0, 0, &b, -3, -3, 0, 0.19f));
  EXPECT_EQ(engine->locks, 2);
  EXPECT_FALSE(SpritesOverlapByAlpha(&a, 0, 0, &b, -3, -3, 0, 0.2f));  // 50 is not above 0.2
  EXPECT_TRUE(SpritesOverlapByAlpha(&a, 0, 0, &a, 0, 0, 0, 0.2f));     // 51 is
  engine->Texture_Free(first);
  engine->Texture_Free(second);
}

TEST_F(TexturePixels, ColourKeyClearsExactMatchesOnly) {
  engTextureHandle texture = MakeTexture(3, 1, {0x80FFFFFFu, 0xFFFEFFFFu, 0x00FFFFFFu});
  MakeColorTransparent(texture, 0.999f, 1.0f, 1.0f);  // no byte has that fraction
  EXPECT_EQ(Texels(texture), (std::vector<uint32_t>{0x80FFFFFFu, 0xFFFEFFFFu, 0x00FFFFFFu}));
  MakeColorTransparent(texture, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(Texels(texture), (std::vector<uint32_t>{0u, 0xFFFEFFFFu, 0u}));
  MakeColorTransparent(texture, ChannelFraction(254), 1.0f, 1.0f);
  EXPECT_EQ(Texels(texture), (std::vector<uint32_t>{0u, 0u, 0u}));
  MakeColorTransparent(engTextureHandle(), 1.0f, 1.0f, 1.0f);  // nothing to do
  engine->Texture_Free(texture);
}

TEST_F(TexturePixels, TexturesFromImageBytes) {
  gfxImageInfo info;
  engTextureHandle none = LoadTextureFromMemory(nullptr, 0, &info);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.UseCount(), 1);
  const uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_EQ(CreateTextureFromMemory(junk, sizeof junk, &info), nullptr);

  const std::vector<uint8_t> png = EncodePng(3, 2, std::vector<uint32_t>(6, 0x80112233u));
  engTextureHandle texture = LoadTextureFromMemory(png.data(), uint32_t(png.size()), &info);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture.UseCount(), 1);
  EXPECT_EQ(info.width, 3);
  EXPECT_EQ(info.height, 2);
  EXPECT_EQ(engine->Texture_GetWidth(&texture), 3);
  EXPECT_EQ(Texels(texture), std::vector<uint32_t>(6, 0x80112233u));
  // Outside the engine's name cache: freeing releases it at once.
  const int live = LiveTextures();
  engine->Texture_Free(texture);
  EXPECT_EQ(LiveTextures(), live - 1);
}

}  // namespace
