// The software device shared by a loader thread, which makes and releases
// textures, and the main thread, which binds and draws.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "GfxTestDevice.h"

TEST(SoftwareDeviceThreads, WorkerMakesAndReleasesTexturesWhileTheMainThreadDraws) {
  GfxTestDevice t;
  gfxDevice& d = t.Device();
  gfxTexture* own = t.MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFFFF0000u));
  const int before = d.LiveResources(gfxPool::Managed);
  std::atomic<bool> stop{false};
  std::atomic<int> made{0};
  std::thread worker([&] {
    while (!stop) {
      gfxTexture* texture = d.CreateTexture(8, 8, 1, 0, gfxFormat::A8R8G8B8, gfxPool::Managed);
      if (!texture) continue;
      ++made;
      texture->Release();
    }
  });
  // At least 200 frames, and on until the worker has been busy as well.
  for (int frame = 0; frame < 200 || made < 100; ++frame) {
    d.SetTexture(0, own);
    t.Quad(0, 0, 16, 16, 0xFFFFFFFFu);
    d.SetTexture(0, nullptr);
  }
  stop = true;
  worker.join();
  EXPECT_EQ(t.Pixel(8, 8), 0xFFFF0000u);
  EXPECT_EQ(d.LiveResources(gfxPool::Managed), before);
}
