// The engine's side of the thread contract: a worker loads and frees
// textures (holding g_GraphicsLock) while the main thread draws, and random
// numbers are drawn on several threads; several files are decoded at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "InstalledGfxEngine.h"
#include "engine/QuadSprite.h"
#include "media/MutexGuard.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u;

class EngineThreads : public InstalledGfxEngineTest {
 protected:
  void SetUp() override {
    InstalledGfxEngineTest::SetUp();
    engine->files["worker.png"] = MakeTestPng(16, 16, kGreen);
    engine->files["shared.png"] = MakeTestPng(8, 8, kBlue);
  }
};

TEST_F(EngineThreads, WorkerLoadsAndFreesTexturesWhileTheMainThreadDraws) {
  const engTextureHandle own = MakeTexture(4, 4, std::vector<uint32_t>(16, kRed));
  std::atomic<bool> stop{false};
  std::atomic<int> rounds{0}, wrong{0};
  std::thread worker([&] {
    // The shared texture is kept from one round to the next, so the worker's
    // free is at times the last one, with the main thread's quad pending.
    engTextureHandle held;
    while (!stop) {
      CMutexGuard guard(*g_GraphicsLock);
      const engTextureHandle texture = engine->Texture_Load("worker.png");
      // A loader builds its sprites over what it loaded.
      const engQuadSprite sprite(texture, 0.0f, 0.0f, 8.0f, 8.0f);
      if (sprite.texWidth != 16.0f) ++wrong;
      engine->Texture_Free(texture);
      engine->Texture_Free(held);
      held = engine->Texture_Load("shared.png");
      if (engine->Texture_GetWidth(&held, true) != 8) ++wrong;
      ++rounds;
    }
    CMutexGuard guard(*g_GraphicsLock);
    engine->Texture_Free(held);
  });
  bool drawn = true;
  // At least 200 frames, and on until the worker has been busy as well.
  for (int frame = 0; (frame < 200 || rounds < 20) && drawn; ++frame) {
    drawn = engine->Gfx_BeginScene();
    if (!drawn) break;
    engine->Gfx_Clear(0xFF000000u);
    engQuadSprite mine(own, 0.0f, 0.0f, 4.0f, 4.0f);
    mine.RenderTransformed(0.0f, 0.0f, 0.0f, 8.0f);  // 32 x 32 at the top left
    // The main thread also draws a texture the worker loads and frees, with
    // a use of its own, given back while its quad is still pending.
    engTextureHandle shared;
    {
      CMutexGuard guard(*g_GraphicsLock);
      shared = engine->Texture_Load("shared.png");
    }
    const engQuadPrim quad = MakeQuad(32, 0, 64, 48, shared);
    engine->Gfx_DrawQuad(&quad);
    {
      CMutexGuard guard(*g_GraphicsLock);
      engine->Texture_Free(shared);
    }
    engine->Gfx_EndScene();
  }
  stop = true;
  worker.join();
  EXPECT_TRUE(drawn);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(engine->Pixel(8, 24), kRed);
  EXPECT_EQ(engine->Pixel(48, 24), kBlue);
  // Every load was matched by a free. The worker's last free came after the
  // last frame and may have met the batch's texture: the next frame's flush
  // releases it, leaving only the main thread's own texture.
  EXPECT_TRUE(engine->m_Graphics.textures.empty());
  ASSERT_TRUE(engine->Gfx_BeginScene());
  engine->Gfx_EndScene();
  EXPECT_EQ(LiveTextures(), 1);
  engine->Texture_Free(own);
}

TEST_F(EngineThreads, WorkerFreeOfThePendingBatchTextureWaitsForTheMainThread) {
  engTextureHandle loaded;
  std::thread([&] {
    CMutexGuard guard(*g_GraphicsLock);
    loaded = engine->Texture_Load("shared.png");
  }).join();
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(engine->Gfx_BeginScene());
  engine->Gfx_Clear(0xFF000000u);
  const engTextureHandle mine = engine->Texture_Load("shared.png");
  const engQuadPrim quad = MakeQuad(0, 0, 64, 48, mine);
  engine->Gfx_DrawQuad(&quad);
  engine->Texture_Free(mine);
  const int drawCalls = engine->Device().Stats().drawCalls;

  // The worker's free is the last one, with the quad still pending.
  std::thread([&] {
    CMutexGuard guard(*g_GraphicsLock);
    engine->Texture_Free(loaded);
  }).join();
  EXPECT_EQ(engine->Device().Stats().drawCalls, drawCalls) << "the worker flushed the batch";
  EXPECT_EQ(LiveTextures(), 1);
  EXPECT_TRUE(engine->m_Graphics.textures.empty());

  engine->Gfx_EndScene();
  EXPECT_EQ(engine->Device().Stats().drawCalls, drawCalls + 1);
  EXPECT_EQ(engine->Pixel(32, 24), kBlue);
  EXPECT_EQ(LiveTextures(), 0);
  // The next batch binds its texture again, whatever address it got.
  const engTextureHandle again = engine->Texture_Load("shared.png");
  const engQuadPrim next = MakeQuad(0, 0, 64, 48, again);
  ASSERT_TRUE(engine->Gfx_BeginScene());
  engine->Gfx_DrawQuad(&next);
  engine->Gfx_EndScene();
  EXPECT_EQ(engine->Device().GetTexture(0), again.Texture());
  engine->Texture_Free(again);
}

// Several files at once, decoded on workers: each handle is what
// Texture_Load gives, cached names keep one entry with a use per request,
// and files that cannot be read or decoded give none.
TEST_F(EngineThreads, LoadAllDecodesOnWorkersAndKeepsTheCacheAsSingleLoadsDo) {
  engine->files["broken.png"] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  const engTextureHandle shared = engine->Texture_Load("shared.png");
  const std::vector<Engine_Impl::TextureRequest> requests = {
      {"worker.png", false},  {"shared.png", true}, {"broken.png", false},
      {"missing.png", false}, {"worker.png", true}, {"mipmapped.png", true}};
  engine->files["mipmapped.png"] = MakeTestPng(16, 8, kRed);
  const std::vector<engTextureHandle> loaded = engine->Texture_LoadAll(requests);
  ASSERT_EQ(loaded.size(), requests.size());
  EXPECT_EQ(loaded[0].Texture(), loaded[4].Texture());
  EXPECT_EQ(loaded[1].Texture(), shared.Texture());
  EXPECT_FALSE(loaded[2]);
  EXPECT_FALSE(loaded[3]);
  ASSERT_TRUE(loaded[0]);
  ASSERT_TRUE(loaded[5]);
  EXPECT_EQ(engine->Texture_GetWidth(&loaded[0], true), 16);
  EXPECT_EQ(loaded[0].Texture()->GetLevelCount(), 1);
  EXPECT_EQ(loaded[5].Texture()->GetLevelCount(), 5);
  for (const auto& [handle, colour] : {std::pair{loaded[0], kGreen}, {loaded[5], kRed}}) {
    const uint32_t* texels = engine->Texture_Lock(&handle, true);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(texels[0], colour);
    EXPECT_EQ(texels[8 * 16 - 1], colour);
    engine->Texture_Unlock(&handle);
  }
  const auto uses = [&](const char* name) {
    for (const engTextureEntry& entry : engine->m_Graphics.textures)
      if (entry.name == name) return entry.uses;
    return 0;
  };
  EXPECT_EQ(uses("worker.png"), 2);
  EXPECT_EQ(uses("shared.png"), 2);
  EXPECT_EQ(uses("mipmapped.png"), 1);
  EXPECT_EQ(uses("broken.png"), 0);
  for (const engTextureHandle& handle : loaded) engine->Texture_Free(handle);
  engine->Texture_Free(shared);
  EXPECT_TRUE(engine->m_Graphics.textures.empty());
  EXPECT_EQ(LiveTextures(), 0);
}

TEST(EngineRandomThreads, TwoThreadsShareOneSequenceStepByStep) {
  // Each draw takes one step of the generator: together the two threads get
  // exactly the values one thread would have drawn, none twice.
  GfxTestEngine engine;
  constexpr int kPerThread = 2000;
  const auto draw = [&engine] { return engine.Random_IntInRange(INT_MIN, INT_MAX); };
  engine.Random_Seed(99);
  std::vector<int> expected(2 * kPerThread);
  for (int& value : expected) value = draw();
  engine.Random_Seed(99);
  std::vector<int> mine(kPerThread), theirs(kPerThread);
  std::thread other([&] {
    for (int& value : theirs) value = draw();
  });
  for (int& value : mine) value = draw();
  other.join();
  mine.insert(mine.end(), theirs.begin(), theirs.end());
  std::sort(mine.begin(), mine.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(mine, expected);
}

}  // namespace
