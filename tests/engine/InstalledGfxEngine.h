// A started software-device engine installed as the process engine (for
// g_Engine and for the sprites' GetEngineInterface), with helpers that build
// small ARGB textures texel by texel.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "EngineInstallation.h"
#include "GfxTestEngine.h"
#include "engine/EngineGlobal.h"

// Adds one to locks on each Texture_Lock call and passes the arguments on unchanged, so a test can
// tell how often code reaches for texels. The fixture's own MakeTexture and Texels go through the
// same override and count too, so compare against a value read just before the step under test.
class CountingGfxEngine : public GfxTestEngine {
 public:
  int locks = 0;
  uint32_t* Texture_Lock(const engTextureHandle* texture, bool readOnly = true, int left = 0,
                         int top = 0, int width = 0, int height = 0,
                         int* pitch = nullptr) override {
    ++locks;
    return GfxTestEngine::Texture_Lock(texture, readOnly, left, top, width, height, pitch);
  }
};

class InstalledGfxEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = new CountingGfxEngine();
    m_Installation.emplace(engine);
    g_Engine = engine;
    // A failed start skips the test body, but TearDown still runs and takes the engine out again.
    ASSERT_TRUE(engine->Start()) << engine->System_GetErrorText();
  }
  void TearDown() override {
    // The one expected reference is the installation's own. A non-fatal check lets the clean-up
    // below run even when it fails.
    EXPECT_EQ(g_EngineRefCount, 1) << "an object kept its engine reference";
    // Both places that know the engine let go of it before the delete.
    g_Engine = nullptr;
    m_Installation.reset();
    delete engine;
  }

  // A managed texture holding the texels, row after row.
  engTextureHandle MakeTexture(int width, int height, const std::vector<uint32_t>& texels) {
    engTextureHandle texture = engine->Texture_Create(width, height, false);
    int pitch = 0;
    uint32_t* bits = engine->Texture_Lock(&texture, false, 0, 0, 0, 0, &pitch);
    EXPECT_NE(bits, nullptr);
    // The pitch counts texels, not bytes, and may exceed the width. With width 3 and pitch 4,
    // texel 4 goes to 4 / 3 * 4 + 4 % 3 = 5. The list must not hold more than width * height
    // texels.
    for (size_t i = 0; bits && i < texels.size(); ++i)
      bits[i / size_t(width) * size_t(pitch) + i % size_t(width)] = texels[i];
    engine->Texture_Unlock(&texture);
    return texture;
  }
  std::vector<uint32_t> Texels(const engTextureHandle& texture) {
    const int w = engine->Texture_GetWidth(&texture), h = engine->Texture_GetHeight(&texture);
    int pitch = 0;
    const uint32_t* bits = engine->Texture_Lock(&texture, true, 0, 0, 0, 0, &pitch);
    std::vector<uint32_t> out;
    // Copies w texels of each row and leaves out the padding up to the pitch; a failed lock gives
    // an empty list.
    for (int y = 0; bits && y < h; ++y)
      out.insert(out.end(), bits + size_t(y) * pitch, bits + size_t(y) * pitch + w);
    engine->Texture_Unlock(&texture);
    return out;
  }
  int LiveTextures() { return engine->Device().LiveResources(gfxPool::Managed); }

  CountingGfxEngine* engine = nullptr;

 private:
  std::optional<EngineInstallation> m_Installation;
};
