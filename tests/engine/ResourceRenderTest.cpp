// A resource script drawn for real: the software device renders its sprites,
// animation and font into its render target.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EngineInstallation.h"
#include "GfxTestEngine.h"
#include "engine/BitmapFont.h"
#include "engine/FrameAnimation.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "support/PngFixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u;
constexpr uint32_t kBlack = 0xFF000000u;

// The engine's files are byte vectors, so script text is copied into one without a closing zero.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// An 12x4 PNG of three 4x4 cells: red, blue, green.
std::vector<uint8_t> AtlasPng() {
  std::vector<uint32_t> pixels(12 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) pixels[y * 12 + x] = x < 4 ? kRed : x < 8 ? kBlue : kGreen;
  return EncodePng(12, 4, pixels);
}

// The test's engine becomes the one the drawing classes obtain.
class ResourceRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine is installed before it starts, and the ASSERT stops the test if it cannot start.
    m_Installation.emplace(&engine);
    ASSERT_TRUE(engine.Start()) << engine.System_GetErrorText();
  }
  void TearDown() override {
    // Objects local to a test are gone by now, so exactly one reference may remain while the
    // installation still stands.
    EXPECT_EQ(g_EngineRefCount, 1) << "an object kept its engine reference";
    m_Installation.reset();
  }

  // Declared before the installation, which is given its address, and therefore destroyed after
  // it.
  GfxTestEngine engine;

 private:
  std::optional<EngineInstallation> m_Installation;
};

}  // namespace

TEST_F(ResourceRender, ScriptResourcesDrawIntoTheirTarget) {
  engine.files["Data/atlas.png"] = AtlasPng();
  // The character code is hexadecimal: 41 is the letter A, mapped to the 4x4 cell at x = 8, the
  // green one.
  engine.files["Data/font.fnt"] =
      Bytes("[ENGINEFONT]\r\nBitmap = atlas.png\r\nChar = 41, 8, 0, 4, 4, 0, 0\r\n");
  // The sprite dim takes its texture from red, but moves to the blue cell and sets a half-grey
  // colour.
  engine.files["Data/main.res"] = Bytes(
      "Texture atlas { filename = \"Data/atlas.png\" }\n"
      "Target rt { size = 32, 16 }\n"
      "Sprite red { texture = atlas rect = 0,0,4,4 }\n"
      "Sprite dim : red { rect = 4,0,4,4 color = FF808080 }\n"
      "Animation anim { texture = atlas rect = 0,0,4,4 frames = 3 fps = 1 }\n"
      "Font font { filename = \"Data/font.fnt\" }\n");

  engResourceSet set("Data/main.res");
  engRenderTarget* target = set.GetTarget("rt");
  ASSERT_NE(target, nullptr);
  engFrameAnimation* anim = set.GetAnimation("anim");
  engBitmapFont* font = set.GetFont("font");
  ASSERT_TRUE(set.GetSprite("red") && set.GetSprite("dim") && anim && font);
  // Frames count from zero, so 1 is the cell at x = 4.
  anim->SetFrame(1);

  ASSERT_TRUE(engine.Gfx_BeginScene(target));
  engine.Gfx_Clear(kBlack);
  // The four draws cover separate 4x4 squares with their corners at (0,0), (4,0), (8,4) and
  // (12,8), so a probe inside one square sees that draw alone.
  set.GetSprite("red")->Render(0, 0);
  set.GetSprite("dim")->Render(4, 0);
  anim->Render(8, 4);
  font->Render(12, 8, FONT_ALIGN_LEFT, u"A");
  engine.Gfx_EndScene();

  engTextureHandle texture = engine.Target_GetTexture(target);
  gfxSurface* surface = texture.Texture()->GetSurfaceLevel(0);
  ASSERT_EQ(surface->Width(), 32);
  auto pixel = [&](int x, int y) { return surface->Pixels()[y * surface->Width() + x]; };
  EXPECT_EQ(pixel(1, 1), kRed);
  EXPECT_EQ(pixel(3, 3), kRed);
  // Blue modulated by the half-grey vertex colour.
  const uint32_t dim = pixel(5, 2);
  EXPECT_EQ(dim & 0xFFFFFF00u, 0xFF000000u);
  // Blue 255 times 128/255 is 128, or 0x80; one step either way is left for rounding.
  EXPECT_NEAR(static_cast<int>(dim & 0xFF), 0x80, 1);
  EXPECT_EQ(pixel(9, 5), kBlue);     // the animation's second frame
  EXPECT_EQ(pixel(14, 10), kGreen);  // the font's glyph
  // These two points lie outside the four squares and must keep the clear colour.
  EXPECT_EQ(pixel(1, 5), kBlack);
  EXPECT_EQ(pixel(20, 12), kBlack);
}
