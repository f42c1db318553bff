/*
 * Checks engQuadSprite by the texture coordinates it keeps in its quad and by the quads it draws,
 * which the recording engine collects in engine->quads. Corners run top left, top right, bottom
 * right, bottom left, and a flip swaps the coordinates among them. With a texture the coordinates
 * are fractions of the device texture's size; without one they are the texels themselves. The
 * fixture gives each test a fresh engine and checks at the end that the sprites gave back their
 * references.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "engine/QuadSprite.h"
#include "engine/RecordingEngine.h"

namespace {

using Corners = std::array<std::array<float, 2>, 4>;

Corners TexCoords(const engQuadPrim& q) {
  Corners c;
  for (int i = 0; i < 4; ++i) c[i] = {q.v[i].tx, q.v[i].ty};
  return c;
}

Corners Positions(const engQuadPrim& q) {
  Corners c;
  for (int i = 0; i < 4; ++i) c[i] = {q.v[i].x, q.v[i].y};
  return c;
}

// Rotated corners need a tolerance, since the sine and cosine of a float pi are not exactly 0 or
// 1.
void ExpectNear(const Corners& actual, const Corners& expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(actual[i][0], expected[i][0], tolerance) << "corner " << i << " x";
    EXPECT_NEAR(actual[i][1], expected[i][1], tolerance) << "corner " << i << " y";
  }
}

class QuadSpriteTest : public RecordingEngineTest {
 protected:
  // The image size differs from the device size on purpose: 32 / 512 is 0.0625 but 32 / 500 is
  // 0.064, so dividing by the wrong one shows up.
  engTextureHandle Texture512x256() { return engine->AddTexture(0, {512, 256, 500, 250}); }
};

}  // namespace

TEST_F(QuadSpriteTest, StartsFromTheTextureRectangle) {
  engTextureHandle texture = Texture512x256();
  {
    engQuadSprite sprite(texture, 32, 64, 16, 16);
    EXPECT_EQ(RecordingEngine::Users(), 1);
    EXPECT_EQ(texture.UseCount(), 2);  // the sprite shares the texture
    // Left is 32 / 512, right (32 + 16) / 512, top 64 / 256 and bottom (64 + 16) / 256. All are
    // exact in binary, so the corners can be compared for equality.
    EXPECT_EQ(
        TexCoords(sprite.quad),
        (Corners{{{0.0625f, 0.25f}, {0.09375f, 0.25f}, {0.09375f, 0.3125f}, {0.0625f, 0.3125f}}}));
    EXPECT_EQ(sprite.texWidth, 512.0f);  // the device size, not the image's
    EXPECT_EQ(sprite.texHeight, 256.0f);
    EXPECT_EQ(sprite.width, 16.0f);
    EXPECT_EQ(sprite.quad.blend, 2);
    for (const engVtx& v : sprite.quad.v) {
      EXPECT_EQ(v.colour, 0xFFFFFFFFu);
      EXPECT_EQ(v.z, 0.5f);
    }
  }
  // The inner block has destroyed the sprite by now, so only the local handle is left.
  EXPECT_EQ(texture.UseCount(), 1);
}

TEST_F(QuadSpriteTest, WithoutTextureTheRectangleIsTheCoordinates) {
  engQuadSprite sprite(engTextureHandle(), 0.25f, 0.5f, 0.25f, 0.125f);
  // A size of 1 makes the division by the texture size change nothing, so the right edge is simply
  // 0.25 + 0.25.
  EXPECT_EQ(sprite.texWidth, 1.0f);
  EXPECT_EQ(TexCoords(sprite.quad),
            (Corners{{{0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.625f}, {0.25f, 0.625f}}}));
  sprite.Render(0, 0);
  ASSERT_EQ(engine->quads.size(), 1u);
  EXPECT_FALSE(engine->quads[0].tex);
}

TEST_F(QuadSpriteTest, InsetPullsCoordinatesAndCornersInwards) {
  engQuadSprite sprite(Texture512x256(), 32, 64, 16, 16);
  sprite.insetOn = true;
  sprite.inset = 0.5f;
  // The inset fields are plain data, so the same rectangle is set again to work the coordinates
  // out with them.
  sprite.SetTextureRect(32, 64, 16, 16);
  EXPECT_FLOAT_EQ(sprite.quad.v[0].tx, 32.5f / 512);
  EXPECT_FLOAT_EQ(sprite.quad.v[0].ty, 64.5f / 256);
  // The far edge moves back by the inset: 32 + 16 - 0.5 = 47.5 across and 64 + 16 - 0.5 = 79.5
  // down.
  EXPECT_FLOAT_EQ(sprite.quad.v[2].tx, 47.5f / 512);
  EXPECT_FLOAT_EQ(sprite.quad.v[2].ty, 79.5f / 256);
  sprite.Render(100, 100);
  ASSERT_EQ(engine->quads.size(), 1u);
  EXPECT_EQ(Positions(engine->quads[0]),
            (Corners{{{100.5f, 100.5f}, {115.5f, 100.5f}, {115.5f, 115.5f}, {100.5f, 115.5f}}}));
  // Along the screen axes whatever the rotation.
  sprite.RenderTransformed(0, 0, std::numbers::pi_v<float> / 2, 1.0f);
  // The corner is turned first and inset afterwards. The top right corner (16, 0) turns to (0,
  // 16), then moves by (-0.5, 0.5) as it would unrotated, giving (-0.5, 16.5).
  ExpectNear(Positions(engine->quads[1]),
             {{{0.5f, 0.5f}, {-0.5f, 16.5f}, {-16.5f, 15.5f}, {-15.5f, -0.5f}}});
}

TEST_F(QuadSpriteTest, DrawsAroundTheHotSpot) {
  engTextureHandle texture = Texture512x256();
  engQuadSprite sprite(texture, 0, 0, 40, 20);
  sprite.hotX = 10;
  sprite.hotY = 5;
  sprite.quad.blend = 5;
  sprite.Render(100, 50);
  ASSERT_EQ(engine->quads.size(), 1u);
  const engQuadPrim& q = engine->quads[0];
  // The hot spot lands on the drawing position: left is 100 - 10 = 90 and right 90 + 40 = 130, top
  // 50 - 5 = 45 and bottom 45 + 20 = 65.
  EXPECT_EQ(Positions(q), (Corners{{{90, 45}, {130, 45}, {130, 65}, {90, 65}}}));
  EXPECT_EQ(q.blend, 5);
  EXPECT_TRUE(q.tex == texture);
}

TEST_F(QuadSpriteTest, TransformedCorners) {
  const float pi = std::numbers::pi_v<float>;
  // Scaling works on distances from the hot spot, not on the sprite's corner. With hscale 2 the
  // left edge is 100 - 10 * 2 = 80 and the right 100 + 30 * 2 = 160; with vscale 0.5 the top is 50
  // - 5 * 0.5 = 47.5.
  struct Case {
    float rotation, hscale, vscale;
    // For the quarter turn, the top left corner lies at (-10, -5) from the hot spot, turns to (5,
    // -10) and lands on (105, 40).
    Corners expected;
  };
  // Sprite 40 x 20 with hot spot (10, 5), drawn at (100, 50).
  const Case cases[] = {
      {0.0f, 1.0f, 1.0f, {{{90, 45}, {130, 45}, {130, 65}, {90, 65}}}},
      {0.0f, 2.0f, 0.0f, {{{80, 40}, {160, 40}, {160, 80}, {80, 80}}}},  // vscale 0 = hscale
      {0.0f, 2.0f, 0.5f, {{{80, 47.5f}, {160, 47.5f}, {160, 57.5f}, {80, 57.5f}}}},
      // A quarter turn maps (a, b) to (-b, a) around the drawing position.
      {pi / 2, 1.0f, 1.0f, {{{105, 40}, {105, 80}, {85, 80}, {85, 40}}}},
      {pi, 1.0f, 0.0f, {{{110, 55}, {70, 55}, {70, 35}, {110, 35}}}},
  };
  // One sprite serves all cases, so a draw that altered its size or hot spot would spoil the cases
  // after it.
  engQuadSprite sprite(Texture512x256(), 0, 0, 40, 20);
  sprite.hotX = 10;
  sprite.hotY = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "rotation " << c.rotation << " scale " << c.hscale << "," << c.vscale);
    engine->quads.clear();
    sprite.RenderTransformed(100, 50, c.rotation, c.hscale, c.vscale);
    ASSERT_EQ(engine->quads.size(), 1u);
    ExpectNear(Positions(engine->quads[0]), c.expected);
  }
}

TEST_F(QuadSpriteTest, FlipsSwapCoordinatesAndMirrorTheHotSpot) {
  // Texels: left 0, right 1, top 0, bottom 1 (no texture: coordinates are texels).
  const Corners plain{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  // A horizontal flip exchanges corners 0 with 1 and 3 with 2; the vertical one below exchanges 0
  // with 3 and 1 with 2.
  const Corners mirrorX{{{1, 0}, {0, 0}, {0, 1}, {1, 1}}};
  const Corners mirrorY{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
  const Corners mirrorXY{{{1, 1}, {0, 1}, {0, 0}, {1, 0}}};
  // The three arguments of one SetFlip call.
  struct Flip {
    bool x, y, hot;
  };
  struct Case {
    const char* name;
    // Made in order on the same sprite, because the hot spot depends on the flips already held and
    // not just on the last call. The list must not be empty, as the checks read its last entry.
    std::vector<Flip> calls;
    Corners coords;
    float hotX, hotY;
  };
  // Sprite 1 x 1 texels drawn 1 wide; hot spot (0.25, 0.125).
  const Case cases[] = {
      {"x", {{true, false, false}}, mirrorX, 0.25f, 0.125f},
      {"y", {{false, true, false}}, mirrorY, 0.25f, 0.125f},
      {"both", {{true, true, false}}, mirrorXY, 0.25f, 0.125f},
      {"x back", {{true, false, false}, {false, false, false}}, plain, 0.25f, 0.125f},
      // Turning the axis and the hot-spot flip on together leaves the hot spot.
      {"x with hot spot", {{true, false, true}}, mirrorX, 0.25f, 0.125f},
      {"x with hot spot twice", {{true, false, true}, {true, false, true}}, mirrorX, 0.25f, 0.125f},
      {"hot spot after x", {{true, false, false}, {true, false, true}}, mirrorX, 0.75f, 0.125f},
      {"hot spot after y", {{false, true, false}, {false, true, true}}, mirrorY, 0.25f, 0.875f},
      {"hot spot off again",
       {{true, true, false}, {true, true, true}, {true, true, false}},
       mirrorXY,
       0.25f,
       0.125f},
      // The mirroring follows the axis flips held before the call, so clearing
      // the axis under the hot-spot flip keeps the hot spot mirrored.
      {"axis off under hot spot",
       {{true, false, false}, {true, false, true}, {false, false, true}},
       plain,
       0.75f,
       0.125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engQuadSprite sprite(engTextureHandle(), 0, 0, 1, 1);
    // The two values differ, so a mix-up of the axes shows. Mirrored within the size of 1 they
    // become 0.75 and 0.875.
    sprite.hotX = 0.25f;
    sprite.hotY = 0.125f;
    for (const Flip& f : c.calls) sprite.SetFlip(f.x, f.y, f.hot);
    EXPECT_EQ(TexCoords(sprite.quad), c.coords);
    EXPECT_FLOAT_EQ(sprite.hotX, c.hotX);
    EXPECT_FLOAT_EQ(sprite.hotY, c.hotY);
    EXPECT_EQ(sprite.flipX, c.calls.back().x);
    EXPECT_EQ(sprite.flipY, c.calls.back().y);
  }
}

TEST_F(QuadSpriteTest, NewTextureRectangleKeepsTheFlips) {
  engQuadSprite sprite(Texture512x256(), 0, 0, 16, 16);
  sprite.hotX = 4;
  sprite.SetFlip(true, false, false);
  // The mirroring needs the axis flip to be held already, which is why it takes a second call: 16
  // - 4 = 12.
  sprite.SetFlip(true, false, true);  // hot spot now 12
  sprite.SetTextureRect(128, 0, 64, 32, false);
  EXPECT_EQ(sprite.width, 16.0f);  // size kept, coordinates from the call's size
  EXPECT_EQ(sprite.texX, 128.0f);
  // The right edge is (128 + 64) / 512 = 0.375 and the left 128 / 512 = 0.25, in swapped places
  // because the flip still holds. The bottom is 32 / 256, from the height passed in, not the
  // sprite's own.
  EXPECT_EQ(TexCoords(sprite.quad),
            (Corners{{{0.375f, 0}, {0.25f, 0}, {0.25f, 0.125f}, {0.375f, 0.125f}}}));
  EXPECT_EQ(sprite.hotX, 12.0f);
  EXPECT_TRUE(sprite.flipX && sprite.flipHotSpot);
  sprite.SetTextureRect(0, 0, 32, 32);
  EXPECT_EQ(sprite.width, 32.0f);
}

TEST_F(QuadSpriteTest, NewTextureRescalesCoordinates) {
  engQuadSprite sprite(Texture512x256(), 32, 64, 16, 16);
  sprite.SetFlip(true, false);
  // Taken with the flip on, so the comparisons below also show that a new texture keeps the
  // swapped order.
  const Corners before = TexCoords(sprite.quad);

  engTextureHandle same = engine->AddTexture(1, {512, 256, 512, 256});
  sprite.SetTexture(same);
  EXPECT_TRUE(sprite.quad.tex == same);
  EXPECT_EQ(same.UseCount(), 2);
  EXPECT_EQ(TexCoords(sprite.quad), before);

  // Twice the width halves the horizontal fractions, 32 / 512 becoming 32 / 1024, so the same
  // texels stay selected. The equal height leaves the vertical ones alone.
  sprite.SetTexture(engine->AddTexture(2, {1024, 256, 1024, 256}));
  Corners halved = before;
  for (auto& c : halved) c[0] /= 2;
  EXPECT_EQ(TexCoords(sprite.quad), halved);
  EXPECT_EQ(sprite.texWidth, 1024.0f);
  EXPECT_TRUE(sprite.flipX);

  sprite.SetTexture(engTextureHandle());  // back to texels
  // The fractions are multiplied by the size of the texture just given up, 48 / 1024 * 1024 = 48,
  // so this also fails if texWidth was not updated by the change before.
  EXPECT_EQ(TexCoords(sprite.quad), (Corners{{{48, 64}, {32, 64}, {32, 80}, {48, 80}}}));
  EXPECT_EQ(same.UseCount(), 1);
}

TEST_F(QuadSpriteTest, ColourAndDepthPerCorner) {
  struct Case {
    int corner;
    std::array<bool, 4> changed;
  };
  // Corner -1 stands for all four. Other numbers outside 0 to 3 change nothing.
  const Case cases[] = {{-1, {true, true, true, true}},    {0, {true, false, false, false}},
                        {2, {false, false, true, false}},  {3, {false, false, false, true}},
                        {4, {false, false, false, false}}, {-2, {false, false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    // A new sprite for each case, so that untouched corners still show the starting white and
    // depth 0.5.
    engQuadSprite sprite(engTextureHandle(), 0, 0, 1, 1);
    sprite.SetColor(0x80102030, c.corner);
    sprite.SetZ(0.25f, c.corner);
    sprite.Render(0, 0);
    // Quads pile up over the cases; the last one belongs to this case.
    const engQuadPrim& q = engine->quads.back();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(q.v[i].colour, c.changed[i] ? 0x80102030u : 0xFFFFFFFFu) << i;
      EXPECT_EQ(q.v[i].z, c.changed[i] ? 0.25f : 0.5f) << i;
    }
  }
}
