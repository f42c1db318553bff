#include <gtest/gtest.h>

#include <vector>

#include "InstalledGfxEngine.h"
#include "engine/RegionMapCutting.h"
#include "engine/TexturePixels.h"
#include "support/PngFixture.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A width x height region map: white, with the listed texels black, or black
// with the listed texels white.
std::vector<uint32_t> Map(int width, int height, uint32_t fill,
                          std::vector<std::pair<int, int>> other = {}) {
  std::vector<uint32_t> texels(size_t(width) * height, fill);
  for (auto [x, y] : other) texels[size_t(y) * width + x] = fill == kWhite ? kBlack : kWhite;
  return texels;
}

class RegionCutting : public InstalledGfxEngineTest {
 protected:
  // Cuts with a picture of one colour and an alpha map of red 0xC0, alpha 0xFF.
  bool Cut(int width, int height, const std::vector<uint32_t>& map, engPieceMap& pieces,
           uint32_t picture = 0xFF336699u, uint32_t alpha = 0xFFC00000u) {
    const auto m = EncodePng(width, height, map);
    const auto p = EncodePng(width, height, std::vector<uint32_t>(map.size(), picture));
    const auto a = EncodePng(width, height, std::vector<uint32_t>(map.size(), alpha));
    return CutPiecesByRegionMap(m.data(), uint32_t(m.size()), p.data(), uint32_t(p.size()),
                                a.data(), uint32_t(a.size()), pieces);
  }
  void FreePieces(engPieceMap& pieces) {
    for (auto& [at, sprite] : pieces) engine->Texture_Free(sprite->quad.tex);
    pieces.clear();
  }
};

TEST_F(RegionCutting, AllBlackGivesNoPieces) {
  engPieceMap pieces;
  const int before = LiveTextures();
  EXPECT_TRUE(Cut(8, 8, Map(8, 8, kBlack), pieces));
  EXPECT_TRUE(pieces.empty());
  EXPECT_EQ(LiveTextures(), before);  // the three images are released
}

TEST_F(RegionCutting, AllWhiteIsOnePieceOverTheWholePicture) {
  engPieceMap pieces;
  const int before = LiveTextures();
  ASSERT_TRUE(Cut(8, 8, Map(8, 8, kWhite), pieces));
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces.begin()->first, engPosition(0, 0));
  const engQuadSprite& piece = *pieces.begin()->second;
  EXPECT_EQ(piece.texX, 1.0f);
  EXPECT_EQ(piece.texY, 1.0f);
  EXPECT_EQ(piece.width, 6.0f);
  EXPECT_EQ(piece.height, 6.0f);
  EXPECT_EQ(piece.quad.blend, BLEND_DEFAULT);
  EXPECT_EQ(engine->Texture_GetWidth(&piece.quad.tex), 8);
  EXPECT_EQ(LiveTextures(), before + 1);
  // The alpha map's red became the alpha. Below the upper half and away from
  // the edges the picture's colour stays; the row above the last is darkened
  // by (1 - map alpha) + 0.2 = 0.2 (the last row, outside the sprite's inset
  // rectangle, has no texel below it to darken it).
  const std::vector<uint32_t> texels = Texels(piece.quad.tex);
  EXPECT_EQ(texels[5 * 8 + 4], 0xC0336699u);
  EXPECT_EQ(texels[6 * 8 + 4], 0xC0003366u);
  EXPECT_EQ(texels[7 * 8 + 4], 0xC0336699u);
  for (uint32_t t : texels) EXPECT_EQ(t >> 24, 0xC0u);
  FreePieces(pieces);
  EXPECT_EQ(LiveTextures(), before);
}

TEST_F(RegionCutting, SquareInFiveByFive) {
  std::vector<std::pair<int, int>> square;
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) square.push_back({x, y});
  const std::vector<uint32_t> map = Map(5, 5, kBlack, square);

  engPositionSet piece, visited;
  int extentX = 0, extentY = 0, minX = 10000, minY = 10000;
  FloodFillRegion(2, 2, 5, 5, 5, map.data(), piece, visited, extentX, extentY, minX, minY);
  EXPECT_EQ(piece.size(), 21u);  // 9 white and the 12 black beside them
  for (engPosition corner : {engPosition{0, 0}, {4, 0}, {0, 4}, {4, 4}})
    EXPECT_FALSE(piece.count(corner));
  EXPECT_TRUE(piece.count({0, 2}));
  EXPECT_EQ(visited, piece);
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(extentX, 4);
  EXPECT_EQ(extentY, 4);

  // A 5 x 5 texture makes no sprite, and its texture is given back.
  engPieceMap pieces;
  const int before = LiveTextures();
  EXPECT_TRUE(Cut(5, 5, map, pieces));
  EXPECT_TRUE(pieces.empty());
  EXPECT_EQ(LiveTextures(), before);
}

TEST_F(RegionCutting, DividerBelongsToBothPieces) {
  // 13 x 8 white with a black column at x = 6.
  std::vector<std::pair<int, int>> line;
  for (int y = 0; y < 8; ++y) line.push_back({6, y});
  const std::vector<uint32_t> map = Map(13, 8, kWhite, line);

  engPositionSet left, right, visited;
  int ex = 0, ey = 0, mx = 10000, my = 10000;
  FloodFillRegion(0, 0, 13, 8, 13, map.data(), left, visited, ex, ey, mx, my);
  EXPECT_EQ(left.size(), 7u * 8u);
  EXPECT_EQ(ex, 6);
  mx = my = 10000;
  FloodFillRegion(7, 0, 13, 8, 13, map.data(), right, visited, ex, ey, mx, my);
  EXPECT_EQ(right.size(), 7u * 8u);
  EXPECT_EQ(mx, 6);
  for (int y = 0; y < 8; ++y) EXPECT_TRUE(left.count({6, y}) && right.count({6, y}));

  engPieceMap pieces;
  ASSERT_TRUE(Cut(13, 8, map, pieces));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(pieces.count({0, 0}));
  EXPECT_TRUE(pieces.count({6, 0}));
  FreePieces(pieces);
}

TEST_F(RegionCutting, ImagesOfDifferentSizesAreRefused) {
  const auto m = EncodePng(8, 8, Map(8, 8, kWhite));
  const auto small = EncodePng(4, 8, std::vector<uint32_t>(32, kWhite));
  const auto a = EncodePng(8, 8, std::vector<uint32_t>(64, 0xFFFF0000u));
  engPieceMap pieces;
  const int before = LiveTextures();
  EXPECT_FALSE(CutPiecesByRegionMap(m.data(), uint32_t(m.size()), small.data(),
                                    uint32_t(small.size()), a.data(), uint32_t(a.size()), pieces));
  EXPECT_FALSE(CutPiecesByRegionMap(m.data(), uint32_t(m.size()), a.data(), uint32_t(a.size()),
                                    small.data(), uint32_t(small.size()), pieces));
  EXPECT_FALSE(CutPiecesByRegionMap(m.data(), uint32_t(m.size()), nullptr, 0, a.data(),
                                    uint32_t(a.size()), pieces));
  const uint8_t junk[] = {1, 2, 3};
  EXPECT_FALSE(CutPiecesByRegionMap(junk, 3, a.data(), uint32_t(a.size()), a.data(),
                                    uint32_t(a.size()), pieces));
  EXPECT_TRUE(pieces.empty());
  EXPECT_EQ(LiveTextures(), before);
}

TEST_F(RegionCutting, TexturesMadeBeforeCutAsTheirBytesDo) {
  // 13 x 13: a divider column and a row through the right half, so pieces
  // share outlines; picture texels all differ.
  std::vector<std::pair<int, int>> lines;
  for (int y = 0; y < 13; ++y) lines.push_back({6, y});
  for (int x = 7; x < 13; ++x) lines.push_back({x, 6});
  const std::vector<uint32_t> map = Map(13, 13, kWhite, lines);
  std::vector<uint32_t> picture(map.size());
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | uint32_t(i * 977u);
  const auto m = EncodePng(13, 13, map);
  const auto p = EncodePng(13, 13, picture);
  const auto a = EncodePng(13, 13, std::vector<uint32_t>(map.size(), 0xFFC00000u));
  for (const bool withAlpha : {true, false}) {
    engPieceMap fromBytes, fromTextures;
    ASSERT_TRUE(CutPiecesByRegionMap(m.data(), uint32_t(m.size()), p.data(), uint32_t(p.size()),
                                     withAlpha ? a.data() : nullptr,
                                     withAlpha ? uint32_t(a.size()) : 0, fromBytes));
    gfxImageInfo info;
    const engTextureHandle mt = LoadTextureFromMemory(m.data(), uint32_t(m.size()), &info);
    const engTextureHandle pt = LoadTextureFromMemory(p.data(), uint32_t(p.size()), &info);
    const engTextureHandle at =
        withAlpha ? LoadTextureFromMemory(a.data(), uint32_t(a.size()), &info) : engTextureHandle();
    ASSERT_TRUE(CutPiecesByRegionMap(mt, pt, at, fromTextures));
    ASSERT_EQ(fromBytes.size(), 3u);
    ASSERT_EQ(fromTextures.size(), fromBytes.size());
    for (auto& [at_, piece] : fromBytes) {
      ASSERT_TRUE(fromTextures.count(at_));
      const engQuadSprite& other = *fromTextures[at_];
      EXPECT_EQ(other.width, piece->width);
      EXPECT_EQ(other.height, piece->height);
      EXPECT_EQ(Texels(other.quad.tex), Texels(piece->quad.tex));
    }
    // Textures of another size are refused.
    const auto small = EncodePng(4, 13, std::vector<uint32_t>(52, kWhite));
    const engTextureHandle st = LoadTextureFromMemory(small.data(), uint32_t(small.size()), &info);
    engPieceMap none;
    EXPECT_FALSE(CutPiecesByRegionMap(mt, st, at, none));
    EXPECT_FALSE(CutPiecesByRegionMap(mt, engTextureHandle(), at, none));
    EXPECT_TRUE(none.empty());
    for (const engTextureHandle& t : {mt, pt, at, st})
      if (t) engine->Texture_Free(t);
    FreePieces(fromBytes);
    FreePieces(fromTextures);
  }
}

TEST_F(RegionCutting, TheCutMatchesRegionByRegionFills) {
  // 40 x 32: two dividers and scattered dark texels, so regions of
  // every size share outlines; each region filled on its own and made a
  // sprite gives what the whole cut gives.
  constexpr int w = 40, h = 32;
  std::vector<uint32_t> map(size_t(w * h), kWhite), picture(map.size()), alpha(map.size());
  uint32_t seed = 7;
  for (size_t i = 0; i < map.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = int(i % w), y = int(i / w);
    if (x == 13 || y == 17 || (seed >> 16) % 23 == 0) map[i] = kBlack;
    picture[i] = 0xFF000000u | (seed & 0xFFFFFFu);
    alpha[i] = 0xFF000000u | ((seed >> 8 & 0xFFu) << 16);
  }
  const auto m = EncodePng(w, h, map), p = EncodePng(w, h, picture), a = EncodePng(w, h, alpha);
  engPieceMap cut;
  ASSERT_TRUE(CutPiecesByRegionMap(m.data(), uint32_t(m.size()), p.data(), uint32_t(p.size()),
                                   a.data(), uint32_t(a.size()), cut));
  engPieceMap filled;
  engPositionSet visited;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (map[size_t(y * w + x)] == kBlack || visited.count({x, y})) continue;
      engPositionSet piece;
      int ex = 0, ey = 0, mx = 10000, my = 10000;
      FloodFillRegion(x, y, w, h, w, map.data(), piece, visited, ex, ey, mx, my);
      auto sprite = MakePieceSprite(piece, picture.data(), alpha.data(), ex, ey, mx, my, w, h);
      if (sprite) filled[{mx, my}] = std::move(sprite);
    }
  ASSERT_GE(filled.size(), 3u);
  ASSERT_EQ(cut.size(), filled.size());
  for (auto& [at, piece] : filled) {
    ASSERT_TRUE(cut.count(at)) << at.first << "," << at.second;
    EXPECT_EQ(Texels(cut[at]->quad.tex), Texels(piece->quad.tex));
  }
  FreePieces(cut);
  FreePieces(filled);
}

TEST_F(RegionCutting, ReplacedPieceGivesItsTextureBack) {
  engPieceMap pieces;
  ASSERT_TRUE(Cut(8, 8, Map(8, 8, kWhite), pieces));
  const int afterFirst = LiveTextures();
  ASSERT_TRUE(Cut(8, 8, Map(8, 8, kWhite), pieces));
  EXPECT_EQ(pieces.size(), 1u);
  EXPECT_EQ(LiveTextures(), afterFirst);
  FreePieces(pieces);
}

TEST_F(RegionCutting, WithoutAlphaMapThePictureAlphaStays) {
  const auto m = EncodePng(8, 8, Map(8, 8, kWhite));
  const auto p = EncodePng(8, 8, std::vector<uint32_t>(64, 0x80336699u));
  engPieceMap pieces;
  ASSERT_TRUE(CutPiecesByRegionMap(m.data(), uint32_t(m.size()), p.data(), uint32_t(p.size()),
                                   nullptr, 0, pieces));
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(Texels(pieces.begin()->second->quad.tex),
            std::vector<uint32_t>(64, 0x80336699u));  // copied, not shaded
  FreePieces(pieces);
}

TEST(PieceShading, BrightnessShift) {
  uint32_t texel = 0xFF64C8FAu;  // red 100, green 200, blue 250
  ShiftPixelBrightness(&texel, 0.5f);
  EXPECT_EQ(texel, 0xFFE4FFFFu);  // red 228
  texel = 0x80102030u;
  ShiftPixelBrightness(&texel, -1.0f);
  EXPECT_EQ(texel, 0x80000000u);
  texel = 0x00FFFFFFu;  // transparent texels stay
  ShiftPixelBrightness(&texel, -1.0f);
  EXPECT_EQ(texel, 0x00FFFFFFu);
  texel = 0x01070809u;  // a byte goes there and back unchanged
  ShiftPixelBrightness(&texel, 0.0f);
  EXPECT_EQ(texel, 0x01070809u);
  ShiftPixelBrightness(nullptr, 1.0f);
}

TEST(PieceShading, EdgesLightLeftAndDarkenRight) {
  // Columns 1 to 4 of a 6 x 7 piece are visible. Row 3 is two rows from the
  // top and bottom edges, so only the left and right edge rules reach it; the
  // map's red 255 makes the upper-half shift 0.
  constexpr uint32_t v = 0xFF404040u;
  const int w = 6, h = 7;
  std::vector<uint32_t> texels(size_t(w) * h, 0u);
  for (int y = 0; y < h; ++y)
    for (int x = 1; x <= 4; ++x) texels[size_t(y) * w + x] = v;
  const std::vector<uint32_t> map(size_t(w) * h, 0x80FF0000u);  // alpha 128, red 255
  ShadePieceEdges(texels.data(), w, h, map.data(), 0, 0, w, h);

  const float k = (1.0f - ChannelFraction(0x80)) + 0.2f;
  uint32_t lit = v, dark = v;
  ShiftPixelBrightness(&lit, k);
  ShiftPixelBrightness(&dark, -k);
  const uint32_t* row = &texels[3 * w];
  EXPECT_EQ(std::vector<uint32_t>(row, row + w),
            (std::vector<uint32_t>{0u, lit, lit, dark, dark, 0u}));
  // The top edge's first two rows are lit as well.
  EXPECT_NE(texels[0 * w + 2], v);
  EXPECT_NE(texels[1 * w + 2], v);
}

TEST(PieceShading, QueueIgnoresOutsideAndRepeats) {
  engPositionSet queued;
  std::deque<engPosition> queue;
  QueueRegionPixel(1, 1, queued, queue, 3, 3);
  QueueRegionPixel(1, 1, queued, queue, 3, 3);
  QueueRegionPixel(3, 0, queued, queue, 3, 3);
  QueueRegionPixel(0, -1, queued, queue, 3, 3);
  EXPECT_EQ(queue, (std::deque<engPosition>{{1, 1}}));
}

}  // namespace
