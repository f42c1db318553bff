/*
 * Checks the quads and lines that the view drawing helpers send to the engine. The fixture
 * installs a recording engine as g_Engine and resets the global view transform and screen size;
 * each test then draws and compares the recorded primitives with expected coordinates. Two tests
 * also check that a sprite whose colour, blend or size was changed for a draw comes back as it
 * was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ViewEngine.h"
#include "engine/EngineGlobal.h"
#include "engine/FrameAnimation.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"

namespace {

class ViewDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = RecordingEngine::Install<ViewEngine>();
    g_Engine = engine;
    texture = engine->AddTexture(0, {64, 32, 64, 32});
    // The transform is a global that tests change, so a scale of 2 left by one of them would
    // otherwise carry over into the next.
    g_ViewTransform = CViewTransform();
    g_ScreenWidth = 1024;
    g_ScreenHeight = 768;
  }
  void TearDown() override {
    EXPECT_EQ(g_EngineRefCount, 1) << "an object kept its engine reference";
    g_Engine = nullptr;
    // The fixture's members are destroyed only after TearDown, so the handle is given up here,
    // while the engine is still installed.
    texture = engTextureHandle();
    RecordingEngine::Uninstall(engine);
  }
  static void ExpectCorner(const engQuadPrim& quad, int corner, float x, float y) {
    EXPECT_NEAR(quad.v[corner].x, x, 1e-3f) << "corner " << corner;
    EXPECT_NEAR(quad.v[corner].y, y, 1e-3f) << "corner " << corner;
  }

  ViewEngine* engine = nullptr;
  engTextureHandle texture;
};

TEST_F(ViewDrawing, ColourAndGlowPassesLeaveTheSpriteAsItWas) {
  engQuadSprite sprite(texture, 0, 0, 16, 8);
  sprite.SetColor(0xFF112233u);
  const uint32_t colour = 0x80FFFFFFu;
  // Two glow passes follow the sprite itself. The strength 127.9 is cut to 127, or 0x7F, and
  // replaces the alpha byte 0x44, which gives 0x7FABCDEF.
  const SpriteGlow glow{2, 127.9f, 0x44ABCDEFu};
  DrawSpriteEx(&sprite, 5, 6, 0.0f, 1.0f, 0.0f, &colour, &glow);
  ASSERT_EQ(engine->quads.size(), 3u);
  EXPECT_EQ(engine->quads[0].v[2].colour, colour);
  EXPECT_EQ(engine->quads[0].blend, BLEND_DEFAULT);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(engine->quads[i].v[3].colour, 0x7FABCDEFu);
    EXPECT_EQ(engine->quads[i].blend, 0);
  }
  for (const engVtx& v : sprite.quad.v) EXPECT_EQ(v.colour, 0xFF112233u);
  EXPECT_EQ(sprite.quad.blend, BLEND_DEFAULT);
}

TEST_F(ViewDrawing, SpritesAndQuadsInTheView) {
  engQuadSprite sprite(texture, 0, 0, 16, 8);
  g_ViewTransform.scale = 2.0f;
  g_ViewTransform.offsetX = 10.0f;
  g_ViewTransform.offsetY = -20.0f;
  DrawSpriteInView(&sprite, 5, 5, 0.0f, 1.0f, 0.0f, nullptr);
  ASSERT_EQ(engine->quads.size(), 1u);
  // The x offset is subtracted and the y offset added after scaling: 5 * 2 - 10 = 0 and 5 * 2 - 20
  // = -10. The opposite corner at (21, 13) becomes (32, 6).
  ExpectCorner(engine->quads[0], 0, 0.0f, -10.0f);
  ExpectCorner(engine->quads[0], 2, 32.0f, 6.0f);

  engQuadPrim quad;
  quad.v[0].x = 1, quad.v[0].y = 2;
  quad.v[2].x = 3, quad.v[2].y = 4;
  DrawQuadInView(quad);
  ASSERT_EQ(engine->quads.size(), 2u);
  ExpectCorner(engine->quads[1], 0, -8.0f, -16.0f);
  ExpectCorner(engine->quads[1], 2, -4.0f, -12.0f);
}

TEST_F(ViewDrawing, WideLines) {
  // The rail value is the distance between two parallel lines, so 2 puts them at 1 and -1, and 0
  // draws one line in the middle. The scale widens that distance but leaves the end points alone.
  // A cap of 4 adds a cross line at each end, reaching 2 to either side.
  struct Case {
    float rail, cap, scale;
    std::vector<ViewEngine::Line> lines;
  };
  const uint32_t c = 0xFF00FF00u;
  const Case cases[] = {
      {0, 0, 1, {{0, 0, 10, 0, c, 0.5f}}},
      {2, 0, 1, {{0, 1, 10, 1, c, 0.5f}, {0, -1, 10, -1, c, 0.5f}}},
      {2, 0, 2, {{0, 2, 10, 2, c, 0.5f}, {0, -2, 10, -2, c, 0.5f}}},
      {0, 4, 1, {{0, 0, 10, 0, c, 0.5f}, {0, 2, 0, -2, c, 0.5f}, {10, 2, 10, -2, c, 0.5f}}},
      {2,
       4,
       1,
       {{0, 1, 10, 1, c, 0.5f},
        {0, -1, 10, -1, c, 0.5f},
        {0, 2, 0, -2, c, 0.5f},
        {10, 2, 10, -2, c, 0.5f}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "rail " << k.rail << " cap " << k.cap);
    // The engine keeps recording over the whole test, so lines of the case before must go first.
    engine->lines.clear();
    g_ViewTransform.scale = k.scale;
    DrawWideLine(0, 0, 10, 0, c, k.rail, k.cap);
    ASSERT_EQ(engine->lines.size(), k.lines.size());
    for (size_t i = 0; i < k.lines.size(); ++i) {
      const auto& got = engine->lines[i];
      const auto& want = k.lines[i];
      // The fast normalisation leaves the offsets within 0.2 percent.
      EXPECT_NEAR(got.x1, want.x1, 0.01f);
      EXPECT_NEAR(got.y1, want.y1, 0.01f);
      EXPECT_NEAR(got.x2, want.x2, 0.01f);
      EXPECT_NEAR(got.y2, want.y2, 0.01f);
      EXPECT_EQ(got.colour, c);
      EXPECT_EQ(got.z, 0.5f);
    }
  }
}

TEST_F(ViewDrawing, SpriteAlongSegment) {
  engQuadSprite sprite(texture, 8, 4, 16, 8);
  DrawSpriteAlongSegment(&sprite, 10, 10, 10, 30, nullptr);
  ASSERT_EQ(engine->quads.size(), 1u);
  const engQuadPrim& drawn = engine->quads[0];
  // Twenty texels long, turned a quarter: it runs down from (10, 10).
  EXPECT_FLOAT_EQ(drawn.v[1].tx, (8.0f + 20.0f) / 64.0f);
  // The sprite's width runs along the segment, and its height of 8 points towards smaller x after
  // the quarter turn, which puts corner 2 at x = 10 - 8.
  ExpectCorner(drawn, 0, 10.0f, 10.0f);
  ExpectCorner(drawn, 1, 10.0f, 30.0f);
  ExpectCorner(drawn, 2, 2.0f, 30.0f);
  // The stretch to 20 lasts for one draw only. Afterwards the right texture edge is back at 8 + 16
  // = 24 texels.
  EXPECT_EQ(sprite.width, 16.0f);
  EXPECT_EQ(sprite.texX, 8.0f);
  EXPECT_FLOAT_EQ(sprite.quad.v[1].tx, 24.0f / 64.0f);
}

}  // namespace
