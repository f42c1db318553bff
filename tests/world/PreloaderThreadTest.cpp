// The image preloader thread: an abort between two objects, its references
// given back, and games already held not read again.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/InstalledGfxEngine.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "platform/modules/VfsModule.h"
#include "support/MapVfsModule.h"
#include "support/PngFixture.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"
#include "world/ControllerState.h"
#include "world/CurrentGame.h"
#include "world/GameController.h"
#include "world/ImagePreloader.h"
#include "world/ObjectImages.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Reads of the latched name wait until the test opens the latch.
std::mutex s_Lock;
// Serves both directions: the reading thread announces that it has reached the latch, and the test
// announces that it has opened it. The latched name and both flags are guarded by s_Lock.
std::condition_variable s_Changed;
std::string s_Latched;
bool s_AtLatch = false, s_Open = true;

// Runs in the reading thread before a read. Waiting gives up the lock, so the test can see
// s_AtLatch and open the latch. The limit of five seconds keeps a test that stops early from
// hanging the thread for good.
void HoldAtLatch(const char* name) {
  std::unique_lock<std::mutex> hold(s_Lock);
  if (s_Latched != name) return;
  s_AtLatch = true;
  s_Changed.notify_all();
  s_Changed.wait_for(hold, std::chrono::seconds(5), [] { return s_Open; });
}

std::string Png() {
  const std::vector<uint8_t> bytes = EncodePng(2, 2, std::vector<uint32_t>(4, 0xFF102030u));
  return std::string(bytes.begin(), bytes.end());
}

// Runs a controller's preloading on a real thread over one scene of three objects, with one
// picture per object. The tests follow it through the read log, the use counts of the image cache
// and the controller's own books of queued, partly loaded and held games.
class PreloaderThreadTest : public InstalledGfxEngineTest {
 protected:
  void SetUp() override {
    InstalledGfxEngineTest::SetUp();
    {
      // The latch lives at file scope and outlasts a test, so it is opened again before the next
      // one reads anything.
      std::lock_guard<std::mutex> hold(s_Lock);
      s_Latched.clear();
      s_AtLatch = false;
      s_Open = true;
    }
    map_vfs::Reset();
    // The hook is set after Reset and before the first read of the test.
    map_vfs::beforeRead = &HoldAtLatch;
    m_SavedModule = g_VfsModule;
    g_VfsModule = &map_vfs::kModule;
    engine->files["Objects.res"] = std::vector<uint8_t>{'\n'};  // declares nothing
    g_WorldObjectRegistry.location_resources = std::make_unique<engResourceSet>("Objects.res");
    std::string objects;
    for (const char* name : {"a", "b", "c"}) {
      map_vfs::files[std::string("img/") + name + ".png"] = Png();
      THidingObjectDesc desc;
      desc.name = name;
      desc.states.resize(1);
      desc.states[0].sprite = std::string("img/") + name + ".png";
      desc.states[0].no_sprite_mask = true;
      static_cast<void>(g_WorldObjectRegistry.AddDescription(desc));
      objects += std::string("<object><name>") + name +
                 "</name><position><x>0</x><y>0</y></position><rotation>0</rotation>"
                 "<hide>0</hide><type>0</type></object>";
    }
    // One field lists a, b and c in that order; the abort test relies on b being read before c.
    map_vfs::files["scene5.xml"] =
        "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
        "<top>0</top><right>9</right><bottom>9</bottom></rect><objects>" +
        objects + "</objects></field></fields></Scene>";
    record.n = 5;
    record.full_path = "scene5.xml";
    controller.preload_mutex = std::make_unique<std::recursive_mutex>();
  }
  // The thread is stopped before the held names are walked, so nothing changes them meanwhile.
  // Each held name stands for one use, which is given back by name with an empty slot, as no image
  // pointer was kept.
  void TearDown() override {
    controller.StopPreloader();
    for (const auto& [n, held] : controller.preload_held) {
      for (const std::string& name : held) {
        engQuadSprite* slot = nullptr;
        ReleaseCachedImage(name, &slot);
      }
    }
    controller.preload_held.clear();
    // Puts a working thread starter back, because one test replaces it with one that throws.
    g_StartPreloaderThread = [](std::function<void()> work) {
      return std::thread(std::move(work));
    };
    g_WorldObjectRegistry.Clear();
    EXPECT_TRUE(g_ImageCache.empty());
    g_VfsModule = m_SavedModule;
    map_vfs::Reset();
    InstalledGfxEngineTest::TearDown();
  }
  // An image that is not in the cache counts as no use.
  int Uses(const char* name) {
    const auto it = g_ImageCache.find(name);
    return it == g_ImageCache.end() ? 0 : it->second.uses;
  }
  int ReadsOf(const std::string& name) { return map_vfs::ReadCount(name); }
  // The queue is filled and preload_done cleared before the thread starts; the thread sets the
  // flag as its last step, after the queue is worked off.
  void StartThreadOn(TGame* game) {
    controller.QueuePreload(game);
    controller.preload_done = false;
    g_PreloaderThread = g_StartPreloaderThread([this] {
      controller.PreloadQueued();
      controller.preload_done = true;
    });
  }

  TGame record;
  CGameController controller;

 private:
  const VfsModuleInterface* m_SavedModule = nullptr;
  TempDir m_Disk;
  ScopedDataRoot m_Root{m_Disk.Path()};
};

TEST_F(PreloaderThreadTest, AbortBetweenObjectsGivesThePartialUsesBack) {
  {
    std::lock_guard<std::mutex> hold(s_Lock);
    s_Latched = "img/b.png";
    s_Open = false;
  }
  StartThreadOn(&record);
  {
    std::unique_lock<std::mutex> hold(s_Lock);
    // The predicate also covers a thread that reached the latch before the test began to wait.
    ASSERT_TRUE(s_Changed.wait_for(hold, std::chrono::seconds(5), [] { return s_AtLatch; }));
  }
  // The stopper sets the flag and waits; the thread finishes b and stops
  // before c.
  std::thread stopper([this] { controller.StopPreloader(); });
  // The latch may be opened only once the abort is visible; otherwise the thread could finish b
  // and go on to c before the flag is set. The joinable check ends the loop if the thread has
  // already been joined.
  while (!g_PreloadAbort && g_PreloaderThread.joinable())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    std::lock_guard<std::mutex> hold(s_Lock);
    s_Open = true;
    s_Changed.notify_all();
  }
  stopper.join();
  EXPECT_EQ(ReadsOf("img/c.png"), 0);
  EXPECT_TRUE(controller.preload_refs.empty());
  EXPECT_TRUE(controller.preloaded_games.empty());
  EXPECT_TRUE(g_ImageCache.empty());  // a and b are back at no use
}

TEST_F(PreloaderThreadTest, HeldGamesAreNotReadAgainAndUnwantedOnesAreReleased) {
  StartThreadOn(&record);
  g_PreloaderThread.join();
  EXPECT_TRUE(controller.preload_done);
  EXPECT_EQ(Uses("img/a.png"), 1);
  EXPECT_EQ(controller.preloaded_games, (std::set<int>{5}));
  const int reads = ReadsOf("scene5.xml");
  StartThreadOn(&record);
  g_PreloaderThread.join();
  // The second run finds game 5 held: the scene is not read again and the use count stays at 1
  // instead of growing to 2.
  EXPECT_EQ(ReadsOf("scene5.xml"), reads);
  EXPECT_EQ(ReadsOf("img/a.png"), 1);
  EXPECT_EQ(Uses("img/a.png"), 1);
  // Nothing reachable any more: the next refill gives game 5's uses back.
  g_CurrentLocation.Location.resize(1);
  g_CurrentLocation.Location[0].n = 0;
  g_CurrentLocation.Location[0].Games.push_back(record);
  TGame scene;
  scene.n = 1;
  CBaseGame game;
  g_CurrentSubLocation = 0;
  g_CurrentSubLocationDesc = &g_CurrentLocation.Location[0];
  g_CurrentGame = &game;
  g_CurrentGameDesc = &scene;
  // Without a given game the queue is refilled from the current-location globals set up above.
  // Game 5 is not wanted from there, so it is dropped and its images released.
  controller.QueuePreload(nullptr);
  EXPECT_TRUE(controller.preload_queue.empty());
  // The globals point at locals of this test and have to be cleared before those go out of scope.
  g_CurrentGame = nullptr;
  g_CurrentGameDesc = nullptr;
  g_CurrentSubLocationDesc = nullptr;
  g_CurrentSubLocation = -1;
  g_CurrentLocation = TLocation();
  EXPECT_TRUE(controller.preloaded_games.empty());
  EXPECT_TRUE(g_ImageCache.empty());
}

TEST_F(PreloaderThreadTest, AFailedThreadCreationPreloadsOnTheCaller) {
  g_StartPreloaderThread = [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  controller.preload_done = false;
  // The starter throws as std::thread does when the system has no thread to give. The work is then
  // done inside this call, so preload_done is set on return and there is no thread to join.
  controller.StartPreloader();
  EXPECT_FALSE(g_PreloaderThread.joinable());
  EXPECT_TRUE(controller.preload_done);
}

}  // namespace
