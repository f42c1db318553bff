// The scene's back screen: the background zoomed about the screen centre with
// the world scroll, its overlay pieces and wind. Its auto-play animations are
// tested with the animations library.
#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/QuadSprite.h"
#include "engine/ViewEngine.h"
#include "engine/SceneState.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "media/BackScreen.h"
#include "media/WindEffect.h"

namespace {

// Fixture that runs the global back layer against a recording engine: each test sets the layer up,
// calls Render or Update, then reads back the quads and states the engine recorded. The layer
// outlives a test, while the sprites and wind it points at are locals of the test body, so
// TearDown has to reset it.
class BackScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = RecordingEngine::Install<ViewEngine>();
    g_Engine = engine;
    texture = engine->AddTexture(0, {64, 32, 64, 32});
    g_ViewTransform = CViewTransform();
    g_ScreenWidth = 1024;
    g_ScreenHeight = 768;
    g_SceneReady = 1;
    g_SceneFadeAlpha = 255.0f;
    // With no query the world scroll moves the layer; the zoom test installs one that returns
    // false, which holds the layer still.
    g_WorldScrollQuery = nullptr;
  }
  void TearDown() override {
    // Drops pointers to sprites that died with the test body, before the engine references are
    // counted.
    g_BackScreen.backLayer = CBackLayer();
    g_SceneReady = 0;
    g_WorldScrollQuery = nullptr;
    EXPECT_EQ(g_EngineRefCount, 1) << "an object kept its engine reference";
    g_Engine = nullptr;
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

TEST_F(BackScreen, BackLayerZoomAndScroll) {
  engQuadSprite background(texture, 0, 0, 64, 32);
  background.hotX = 5.0f;
  CBackLayer& layer = g_BackScreen.backLayer;
  layer.Setup(&background, nullptr, 1, nullptr);
  EXPECT_EQ(background.hotX, 0.0f);

  struct Case {
    float zoom, offsetX, offsetY;
    bool match3;
    float x, y;  // where the background's corner lands
  };
  // The corner is x = -512 * (zoom - 1) - offsetX * zoom and y = -384 * (zoom - 1) + offsetY *
  // zoom, so the two offsets act with opposite signs. Zoom 2 with offset (100, -50) gives -512 -
  // 200 = -712 and -384 - 100 = -484. In the match3 rows the offset terms drop out and the zoom
  // about the centre stays.
  const Case cases[] = {
      {1, 0, 0, false, 0, 0},    {2, 0, 0, false, -512, -384},     {1, 100, -50, false, -100, -50},
      {1, 100, -50, true, 0, 0}, {2, 100, -50, false, -712, -484}, {2, 100, -50, true, -512, -384},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " offset " << c.offsetX);
    engine->quads.clear();
    layer.zoom = c.zoom;
    g_ViewTransform.offsetX = c.offsetX;
    g_ViewTransform.offsetY = c.offsetY;
    // The unary plus turns the lambda into a plain function pointer; without it the two branches
    // have no common type.
    g_WorldScrollQuery = c.match3 ? +[] { return false; } : nullptr;
    layer.Render(false);
    ASSERT_EQ(engine->quads.size(), 1u);
    ExpectCorner(engine->quads[0], 0, c.x, c.y);
    ExpectCorner(engine->quads[0], 2, c.x + 64 * c.zoom, c.y + 32 * c.zoom);
    // Render may not leave its zoomed offset behind in the shared view transform.
    EXPECT_EQ(g_ViewTransform.offsetX, c.offsetX);
    EXPECT_EQ(g_ViewTransform.offsetY, c.offsetY);
  }
}

TEST_F(BackScreen, BackLayerPiecesFadeAndWind) {
  engQuadSprite background(texture, 0, 0, 64, 32), piece(texture, 0, 0, 8, 8);
  engQuadSprite second(texture, 0, 0, 32, 32), leaf(texture, 0, 0, 4, 4);
  const std::vector<engQuadSprite*> pieces{&piece};
  CBackLayer& layer = g_BackScreen.backLayer;
  layer.Setup(&background, &second, 3, &pieces);
  CWindEffect wind;
  wind.particles.push_back({10, 10, &leaf, 0.0f, false, 200.0f});
  layer.windEffect = &wind;
  layer.zoom = 2.0f;
  g_ViewTransform.offsetX = 100.0f;
  g_ViewTransform.offsetY = -50.0f;
  // The fade is truncated, not rounded: 127.9 becomes 127, the 0x7F alpha expected below.
  g_SceneFadeAlpha = 127.9f;

  layer.Render(false);
  ASSERT_EQ(engine->quads.size(), 3u);
  ExpectCorner(engine->quads[1], 0, -712.0f, -484.0f);  // the piece lies on the background
  for (int i = 0; i < 2; ++i) EXPECT_EQ(engine->quads[i].v[0].colour, 0x7FFFFFFFu);
  // The wind drew with the zoomed offset (200, -100) and its own alpha.
  ExpectCorner(engine->quads[2], 0, -190.0f, -90.0f);
  // Particle alpha 200 is 0xC8; the scene fade is not multiplied in.
  EXPECT_EQ(engine->quads[2].v[0].colour, 0xC8FFFFFFu);
  // The filter is switched off and on again once for the whole Render, not once per sprite.
  EXPECT_EQ(engine->states, (std::vector<std::pair<int, bool>>{{STATE_TEXTURE_FILTER, false},
                                                               {STATE_TEXTURE_FILTER, true}}));
  // The fade colours the sprite only while it is drawn; afterwards its own white is back.
  EXPECT_EQ(background.quad.v[0].colour, 0xFFFFFFFFu);

  // Screen-fixed: only the second sprite (and the wind), at (-Dx, -Dy).
  engine->quads.clear();
  layer.Render(true);
  ASSERT_EQ(engine->quads.size(), 2u);
  ExpectCorner(engine->quads[0], 0, -512.0f, -384.0f);
  // The 32 x 32 sprite at zoom 2 is 64 wide and high: -512 + 64 = -448 and -384 + 64 = -320. The
  // scroll does not enter.
  ExpectCorner(engine->quads[0], 2, -448.0f, -320.0f);
  EXPECT_EQ(g_ViewTransform.offsetX, 100.0f);
  // The wind is a local, so it is unhooked before it goes out of scope.
  layer.windEffect = nullptr;
}

TEST_F(BackScreen, BackLayerSetupClearsWithNullsAlways) {
  engQuadSprite first(texture, 0, 0, 8, 8), other(texture, 0, 0, 8, 8);
  const std::vector<engQuadSprite*> pieces{&other};
  CBackLayer& layer = g_BackScreen.backLayer;
  layer.Setup(&first, &first, 1, &pieces);
  EXPECT_EQ(layer.tag, 1);

  g_SceneReady = 0;  // a scene loads: nothing new is taken
  layer.Setup(&other, &other, 2, nullptr);
  EXPECT_EQ(layer.background, &first);
  EXPECT_EQ(layer.secondSprite, &first);
  EXPECT_EQ(layer.tag, 1);
  // ... but the old scene's sprites are let go.
  layer.Setup(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(layer.background, nullptr);
  EXPECT_EQ(layer.secondSprite, nullptr);
  layer.ClearItems();
  EXPECT_TRUE(layer.overlayPieces.empty());

  g_SceneReady = 1;
  layer.Setup(&other, &first, 4, &pieces);
  // The null arguments differ: a null second sprite clears the old one, while a null piece list
  // keeps the old pieces.
  layer.Setup(&other, nullptr, 4, nullptr);
  EXPECT_EQ(layer.secondSprite, nullptr);
  EXPECT_EQ(layer.overlayPieces, pieces);
  engine->quads.clear();
  layer.Render(true);  // no second sprite: nothing drawn
  EXPECT_TRUE(engine->quads.empty());
}

TEST_F(BackScreen, WindAdvancesOncePerFrame) {
  engQuadSprite leaf(texture, 0, 0, 4, 4);
  CWindEffect wind;
  wind.gravity = {0.0f, 2.0f};
  wind.particles.push_back({10, 10, &leaf, 0.0f, false, 255.0f});
  CBackLayer& layer = g_BackScreen.backLayer;
  layer.Update();  // no wind: nothing to do
  layer.windEffect = &wind;
  // One frame at 60 a second: the gravity's y is the drift of one frame.
  engine->m_System.frameDelta = 1.0f / 60.0f;
  layer.SetTexture(texture);
  EXPECT_EQ(layer.texture, texture);
  // Setting the texture must not advance the wind; that is left to Update.
  EXPECT_EQ(wind.particles[0].y, 10.0f);
  layer.Update();
  EXPECT_FLOAT_EQ(wind.particles[0].y, 12.0f);
  layer.windEffect = nullptr;
}

}  // namespace
