// The image preloader thread: the followers it queues from the scene's
// objects, an abort between two objects and its references given back, games
// already held not read again, Leave waiting for it, and the main thread
// drawing, picking and deleting objects of the descriptions it loads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/InstalledGfxEngine.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "media/MutexGuard.h"
#include "platform/modules/VfsModule.h"
#include "support/MapVfsModule.h"
#include "support/PngFixture.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"
#include "world/ControllerState.h"
#include "world/ObjectImages.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/GameController.h"
#include "world/controller/ImagePreloader.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Reads of the latched name wait until the test opens the latch.
std::mutex s_Lock;
std::condition_variable s_Changed;
std::string s_Latched;
bool s_AtLatch = false, s_Open = true;
// Only the preloader waits at the latch; the main thread reads through.
const std::thread::id s_MainThread = std::this_thread::get_id();

void HoldAtLatch(const char* name) {
  if (std::this_thread::get_id() == s_MainThread) return;
  std::unique_lock<std::mutex> hold(s_Lock);
  if (s_Latched != name) return;
  s_AtLatch = true;
  s_Changed.notify_all();
  s_Changed.wait_for(hold, std::chrono::seconds(5), [] { return s_Open; });
}

// The preloader's next read of the image waits at the latch.
void LatchAt(const char* image) {
  std::lock_guard<std::mutex> hold(s_Lock);
  s_Latched = image;
  s_Open = false;
}

// Whether the preloader came to the latch within five seconds.
bool ReachedLatch() {
  std::unique_lock<std::mutex> hold(s_Lock);
  return s_Changed.wait_for(hold, std::chrono::seconds(5), [] { return s_AtLatch; });
}

void OpenLatch() {
  std::lock_guard<std::mutex> hold(s_Lock);
  s_Open = true;
  s_Changed.notify_all();
}

std::string Png() {
  const std::vector<uint8_t> bytes = EncodePng(2, 2, std::vector<uint32_t>(4, 0xFF102030u));
  return std::string(bytes.begin(), bytes.end());
}

class PreloaderThreadTest : public InstalledGfxEngineTest {
 protected:
  void SetUp() override {
    InstalledGfxEngineTest::SetUp();
    {
      std::lock_guard<std::mutex> hold(s_Lock);
      s_Latched.clear();
      s_AtLatch = false;
      s_Open = true;
    }
    map_vfs::Reset();
    map_vfs::beforeRead = &HoldAtLatch;
    m_SavedModule = g_VfsModule;
    g_VfsModule = &map_vfs::kModule;
    engine->files["Objects.res"] = std::vector<uint8_t>{'\n'};  // declares nothing
    g_WorldObjectRegistry.location_resources = std::make_unique<engResourceSet>("Objects.res");
    MakeScene({"a", "b", "c"});
    record.n = 5;
    record.full_path = "scene5.xml";
    controller.preload_mutex = std::make_unique<std::recursive_mutex>();
  }
  void TearDown() override {
    controller.StopPreloader();
    for (const auto& [n, held] : controller.preload_held) {
      for (const std::string& name : held) {
        engQuadSprite* slot = nullptr;
        ReleaseCachedImage(name, &slot);
      }
    }
    controller.preload_held.clear();
    g_WorldObjectRegistry.DeleteAllFields();
    g_CurrentGame = nullptr;
    g_CurrentGameDesc = nullptr;
    g_CurrentSubLocationDesc = nullptr;
    g_CurrentSubLocation = -1;
    g_CurrentLocation = TLocation();
    g_StartPreloaderThread = [](std::function<void()> work) {
      return std::thread(std::move(work));
    };
    g_WorldObjectRegistry.Clear();
    EXPECT_TRUE(g_ImageCache.empty());
    g_VfsModule = m_SavedModule;
    map_vfs::Reset();
    InstalledGfxEngineTest::TearDown();
  }
  // Descriptions of those names, each with one image, and "scene5.xml"
  // holding one object of each.
  void MakeScene(const std::vector<std::string>& names) {
    std::string objects;
    for (const std::string& name : names) {
      map_vfs::files["img/" + name + ".png"] = Png();
      THidingObjectDesc desc;
      desc.name = name;
      desc.states.resize(1);
      desc.states[0].sprite = "img/" + name + ".png";
      desc.states[0].no_sprite_mask = true;
      static_cast<void>(g_WorldObjectRegistry.AddDescription(desc));
      objects += "<object><name>" + name +
                 "</name><position><x>0</x><y>0</y></position><rotation>0</rotation>"
                 "<hide>0</hide><type>0</type></object>";
    }
    map_vfs::files["scene5.xml"] =
        "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
        "<top>0</top><right>9</right><bottom>9</bottom></rect><objects>" +
        objects + "</objects></field></fields></Scene>";
  }
  // A field of the game holding one sprite object of each description.
  void PutObjects(CBaseGame* owner, const std::vector<std::string>& names) {
    TWorldField field;
    field.rect = {0, 0, 100, 100};
    TWorldFieldGroup* group = g_WorldObjectRegistry.AddField(field, owner);
    for (const std::string& name : names)
      ASSERT_NE(
          g_WorldObjectRegistry.CreateObject(name.c_str(), CWorldObject::kSprite, group, 0, false),
          nullptr)
          << name;
  }
  int Uses(const char* name) {
    const auto it = g_ImageCache.find(name);
    return it == g_ImageCache.end() ? 0 : it->second.uses;
  }
  int ReadsOf(const std::string& name) { return map_vfs::ReadCount(name); }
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
  LatchAt("img/b.png");
  StartThreadOn(&record);
  ASSERT_TRUE(ReachedLatch());
  // The stopper sets the flag and waits; the thread finishes b and stops
  // before c.
  std::thread stopper([this] { controller.StopPreloader(); });
  while (!g_PreloadAbort && g_PreloaderThread.joinable())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  OpenLatch();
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
  controller.QueuePreload(nullptr);
  EXPECT_TRUE(controller.preload_queue.empty());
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
  controller.StartPreloader();
  EXPECT_FALSE(g_PreloaderThread.joinable());
  EXPECT_TRUE(controller.preload_done);
}

TEST_F(PreloaderThreadTest, FollowersComeFromTheScenesObjects) {
  // Sub-location 0: the current scene (1) leads through its object "a" to
  // game 5, through "b" to game 6 in a mini-game window, and through an
  // object it does not hold to game 7.
  g_CurrentLocation.Location.resize(1);
  TSubLocation& sub = g_CurrentLocation.Location[0];
  sub.n = 0;
  for (int n : {5, 6, 7}) {
    TGame game;
    game.n = n;
    sub.Games.push_back(game);
  }
  TGame scene;
  scene.n = 1;
  const auto lead = [&scene](const char* object, int game, bool window) {
    TSubGameDesc entry;
    entry.clk_object = object;
    entry.game = game;
    entry.mini_window = window;
    scene.subgames.push_back(entry);
  };
  lead("a", 5, false);
  lead("b", 6, true);
  lead("c", 7, false);
  lead("a", 1, false);  // the scene itself is never queued
  CBaseGame game, other;
  g_CurrentSubLocation = 0;
  g_CurrentSubLocationDesc = &sub;
  g_CurrentGame = &game;
  g_CurrentGameDesc = &scene;
  PutObjects(&game, {"a", "b"});
  PutObjects(&other, {"c"});  // another game's objects lead nowhere

  const TGameParams saved = g_GameParams;
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded);
    g_GameParams.minigames_threaded_load = threaded;
    controller.QueuePreload(nullptr);
    std::set<int> queued;
    for (const TGame* follower : controller.preload_queue) queued.insert(follower->n);
    EXPECT_EQ(queued, threaded ? (std::set<int>{5, 6}) : (std::set<int>{5}));
  }
  // A sub-game scene preloads nothing.
  scene.sub_game = true;
  controller.QueuePreload(nullptr);
  EXPECT_TRUE(controller.preload_queue.empty());
  g_GameParams = saved;
}

TEST_F(PreloaderThreadTest, LeaveWaitsForThePreloadBeforeFreeingAnything) {
  LatchAt("img/b.png");
  StartThreadOn(&record);
  ASSERT_TRUE(ReachedLatch());
  // While Leave waits, "a" keeps its use and the descriptions stay; then the
  // watcher lets the thread go.
  int usesWhileWaiting = -1;
  bool descriptionWhileWaiting = false;
  std::thread watcher([&] {
    while (!g_PreloadAbort) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
      CMutexGuard guard(*g_GraphicsLock);
      usesWhileWaiting = Uses("img/a.png");
    }
    descriptionWhileWaiting = g_WorldObjectRegistry.FindDescription("b") != nullptr;
    OpenLatch();
  });
  controller.Leave();
  watcher.join();
  EXPECT_EQ(usesWhileWaiting, 1);
  EXPECT_TRUE(descriptionWhileWaiting);
  EXPECT_FALSE(g_PreloaderThread.joinable());
  EXPECT_EQ(ReadsOf("img/c.png"), 0);
  EXPECT_TRUE(controller.preload_refs.empty());
  EXPECT_TRUE(g_ImageCache.empty());
}

TEST_F(PreloaderThreadTest, LeaveForgetsTheGamesItHeldSoALaterLoadStartsClean) {
  StartThreadOn(&record);
  g_PreloaderThread.join();
  ASSERT_EQ(controller.preloaded_games.count(5), 1u);
  controller.Leave();
  EXPECT_TRUE(controller.preloaded_games.empty());
  EXPECT_TRUE(controller.preload_held.empty());
  EXPECT_TRUE(g_ImageCache.empty());
}

TEST_F(PreloaderThreadTest, AControllerDestroyedWhileThePreloaderRunsWaitsForIt) {
  LatchAt("img/b.png");
  auto other = std::make_unique<CGameController>();
  other->preload_mutex = std::make_unique<std::recursive_mutex>();
  other->QueuePreload(&record);
  g_PreloaderThread = g_StartPreloaderThread([owner = other.get()] {
    owner->PreloadQueued();
    owner->preload_done = true;
  });
  ASSERT_TRUE(ReachedLatch());
  std::thread opener([] {
    while (!g_PreloadAbort) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    OpenLatch();
  });
  other.reset();
  opener.join();
  EXPECT_FALSE(g_PreloaderThread.joinable());
  EXPECT_TRUE(g_ImageCache.empty());
}

TEST_F(PreloaderThreadTest, MainThreadDrawsPicksAndDeletesWhileTheThreadLoads) {
  std::vector<std::string> names;
  for (int i = 0; i < 24; ++i) {
    names.emplace_back("d");
    names.back() += std::to_string(i);
  }
  MakeScene(names);
  // The thread holds before its last image until the main thread has done
  // a few rounds, so the two overlap.
  LatchAt("img/d23.png");
  CBaseGame game;
  StartThreadOn(&record);
  int rounds = 0;
  while (rounds < 8 || !controller.preload_done) {
    // Never "d23": the thread must read that image itself.
    PutObjects(&game, {names[size_t(rounds) % 23], names[size_t(rounds * 7) % 23]});
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    g_WorldObjectRegistry.RenderObjects(&game, nullptr);
    engine->Gfx_EndScene();
    static_cast<void>(g_WorldObjectRegistry.PickObjectAt(1.0f, 1.0f, &game, false));
    g_WorldObjectRegistry.DeleteGameFields(TGameRef(&game));
    g_WorldObjectRegistry.Update(0.01f);
    if (++rounds == 8) OpenLatch();
    ASSERT_LT(rounds, 100000);
  }
  g_PreloaderThread.join();
  EXPECT_EQ(controller.preloaded_games, (std::set<int>{5}));
  // The preload holds one use of each image; the deleted objects hold none.
  for (const std::string& name : names)
    EXPECT_EQ(Uses(("img/" + name + ".png").c_str()), 1) << name;
}

}  // namespace
