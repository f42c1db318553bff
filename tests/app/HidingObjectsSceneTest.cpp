// The hidden-object scene with a fake game whose load waits on a latch and
// polls the stop request: the loading bar's clamp, the hand-over through the
// fader, and leaving or shutting down while the loader runs. The thread
// cases carry "Thread" in their names and also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/HidingObjectsScene.h"
#include "app/LoaderThread.h"
#include "app/SceneLayerFixture.h"
#include "engine/Mutex.h"
#include "engine/SceneState.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "media/GuiEventRegistry.h"
#include "media/MutexGuard.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/LoadProgress.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What the scene called, in order, from either thread.
class CallLog {
 public:
  // The lock lets the loader thread and the test thread append at the same time, so the order in
  // the list is the order in which the calls got here.
  void Add(const std::string& call) {
    const std::lock_guard lock(m_Mutex);
    m_Calls.push_back(call);
  }
  // Returns a copy made under the lock, so a test can compare it while the loader may still be
  // adding calls.
  std::vector<std::string> Calls() const {
    const std::lock_guard lock(m_Mutex);
    return m_Calls;
  }
  bool Has(const std::string& call) const {
    const std::lock_guard lock(m_Mutex);
    return std::find(m_Calls.begin(), m_Calls.end(), call) != m_Calls.end();
  }

 private:
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Calls;
};

// Stands in for the game behind the scene. Load runs on the loader thread and stays there until
// the test calls Release or a stop is requested, which lets a test hold the scene in its loading
// state for as long as it needs.
class FakeGame final : public IHidingSceneGame {
 public:
  explicit FakeGame(CallLog& log) : m_Log(log) {}
  void Load(std::stop_token stop) override {
    m_Log.Add("load");
    std::unique_lock lock(m_Mutex);
    // A stop request does not notify this condition variable, so the wait is cut into 1 ms slices
    // and the token is read again after each. With an untimed wait a stop would go unnoticed until
    // Release, and joining the loader would hang.
    while (!m_Released && !stop.stop_requested())
      m_Released_cv.wait_for(lock, std::chrono::milliseconds(1));
    // The stop wins if both have happened by now, so "load done" means that no stop had been
    // requested when the token was read.
    m_Log.Add(stop.stop_requested() ? "load stopped" : "load done");
  }
  void Release() {
    {
      // The flag changes under the mutex that Load waits with, so the change cannot fall between
      // Load's test of the flag and its wait. The notification comes after the block ends, so the
      // woken thread does not run into a lock still held here.
      const std::lock_guard lock(m_Mutex);
      m_Released = true;
    }
    m_Released_cv.notify_all();
  }
  void InitEditor() override { m_Log.Add("editor init"); }
  CBlackBlender& Fader() override { return m_Fader; }
  void Update(float) override { m_Log.Add("update"); }
  void UpdateEditor(float) override {}
  void RenderEditor() override {}
  void Render() override { m_Log.Add("render"); }
  void RenderWorld() override { m_Log.Add("world"); }
  void RenderCurrentGameOverlay() override {}
  void RenderCursorAndShade() override {}
  void RenderBetweenGui() override {}
  void RenderSceneExtras() override {}
  void ClearGameDrawables() override { m_Log.Add("clear drawables"); }
  void Leave() override { m_Log.Add("leave"); }
  void ReleaseEditorResources() override { m_Log.Add("editor release"); }
  bool HasActiveSubGame() override { return false; }
  bool WantsDimming() override { return false; }

 private:
  CallLog& m_Log;
  CBlackBlender m_Fader;
  std::mutex m_Mutex;
  std::condition_variable m_Released_cv;
  bool m_Released = false;
};

class HidingObjectsSceneTest : public testing::Test {
 protected:
  HidingObjectsSceneTest() {
    kit.Engine().frameDelta = kFrame;
    // The scene takes ownership of the game and the fixture keeps a plain pointer to it, which is
    // valid only as long as the scene exists. A test that resets the scene must not use fake
    // afterwards.
    auto game = std::make_unique<FakeGame>(log);
    fake = game.get();
    scene = std::make_unique<CHidingObjectsScene>(std::move(game));
  }
  // A test may end with the loader still inside Load, so the game is released before the scene. A
  // test that has already reset its scene skips this part. The loader is stopped before the shared
  // loading flags and the progress are put back for the next test, so it can't change them
  // afterwards.
  ~HidingObjectsSceneTest() override {
    if (scene) {
      fake->Release();
      scene->Release();
    }
    g_LoaderThread.Stop();
    g_SceneReady = 1;
    g_SceneLoaded = false;
    const CMutexGuard guard(*g_GraphicsLock);
    g_LoadProgress.fill(0.0f);
  }
  // Init may return before the loader thread has reached Load. Waiting for the log entry makes
  // sure that a following stop meets a load in progress, which the expected call lists depend on.
  void WaitForLoadStart() const {
    while (!log.Has("load")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  GuiTestKit kit;
  CallLog log;
  FakeGame* fake = nullptr;
  // Declared last so that it is destroyed first: the game inside it holds a reference to log.
  std::unique_ptr<CHidingObjectsScene> scene;
};

TEST_F(HidingObjectsSceneTest, TheBarShowsTheSummedProgressClamped) {
  struct Case {
    std::array<float, 3> parts;
    float shown;
  };
  // The three parts are added first and the sum is clamped to 0..100: -5 shows as 0, 20 + 15 + 5
  // as 40, and 100 + 20 + 10 = 130 as 100.
  for (const Case& c : {Case{{-5.0f, 0.0f, 0.0f}, 0.0f}, Case{{20.0f, 15.0f, 5.0f}, 40.0f},
                        Case{{100.0f, 20.0f, 10.0f}, 100.0f}}) {
    {
      const CMutexGuard guard(*g_GraphicsLock);
      g_LoadProgress = c.parts;
    }
    EXPECT_EQ(CHidingObjectsScene::LoadingProgress(), c.shown);
  }
}

TEST_F(HidingObjectsSceneTest, ThreadLoadHandsOverThroughTheFaderAndThenForwards) {
  ASSERT_TRUE(scene->Init("Data/Scripts/Scenes/HidingObjectsScene.res"));
  EXPECT_TRUE(g_HidingSceneActive);
  EXPECT_EQ(g_SceneReady, 0);
  EXPECT_TRUE(g_LoaderThread.IsHeld());
  WaitForLoadStart();
  // The load is still held here, so no number of frames may make the scene ready.
  for (int frame = 0; frame < 10; ++frame) {
    scene->LateUpdate(kFrame);
    scene->RenderLoading();
  }
  EXPECT_EQ(g_SceneReady, 0);

  fake->Release();
  // No frames run during this wait, so the count below starts with the load finished and measures
  // only the hand-over through the fader.
  while (!g_SceneLoaded.load(std::memory_order_acquire))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  int frames = 0;
  // The limit of 600 frames, ten seconds of scene time, turns a fader that never finishes into a
  // failed check instead of a hang.
  while (g_SceneReady == 0 && frames < 600) {
    scene->LateUpdate(kFrame);
    scene->RenderLoading();
    ++frames;
  }
  EXPECT_EQ(g_SceneReady, 1);
  EXPECT_GT(frames, 1);  // the fader darkened first
  EXPECT_FALSE(g_LoaderThread.IsHeld());
  // The whole list is compared, so it also proves that the frames run while loading forwarded no
  // update or render to the game, and that the editor is set up only after the load is done.
  EXPECT_EQ(log.Calls(), (std::vector<std::string>{"load", "load done", "editor init"}));

  scene->Update(kFrame);
  scene->RenderMiddle();
  scene->RenderFront();
  EXPECT_TRUE(log.Has("update"));
  EXPECT_TRUE(log.Has("world"));
  EXPECT_TRUE(log.Has("render"));
}

TEST_F(HidingObjectsSceneTest, ThreadStartBindsTheHintPopUpsButtons) {
  kit.AddFile("Gui/hint_splash.xml",
              GuiTestKit::GuiFile("<ctrls>" + SceneCtrl("Button", "button_ok") + "</ctrls>"));
  ServeLayer(kit, "Data/Gui/Hiding/main.xml",
             SceneCtrl("Dialog", "hint_splash", "<ext_path>Gui/hint_splash.xml</ext_path>"));
  ASSERT_TRUE(scene->Init("Data/Scripts/Scenes/HidingObjectsScene.res"));
  CBaseGui* splash = g_GuiManager.GetDialog(GL_HIDING, "hint_splash");
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(splash->IsVisible());
  // The load is never released in this test, so the button has to work while the loader is still
  // busy. The fixture's destructor lets the load end.
  PostGuiEvent(splash->FindChild("button_ok"), GE_ACTIVATE);
  EXPECT_FALSE(splash->IsVisible());
}

TEST_F(HidingObjectsSceneTest, ThreadLeavingMidLoadStopsJoinsAndThenLeaves) {
  ASSERT_TRUE(scene->Init("Data/Scripts/Scenes/HidingObjectsScene.res"));
  WaitForLoadStart();
  // Nothing has released the load, so only a stop request from the scene can end it. "load
  // stopped" standing before "clear drawables" in the list below shows that the loader was
  // finished before the game's things were taken down.
  scene->Release();
  EXPECT_FALSE(g_LoaderThread.IsHeld());
  EXPECT_FALSE(g_HidingSceneActive);
  EXPECT_FALSE(g_SceneLoaded.load());
  EXPECT_EQ(g_SceneReady, 1);  // the next scene is not left loading
  EXPECT_EQ(log.Calls(), (std::vector<std::string>{"load", "load stopped", "clear drawables",
                                                   "leave", "editor release"}));
  // Leaves the fixture's destructor no scene, so it does not release this one a second time.
  scene.reset();
}

TEST_F(HidingObjectsSceneTest, ThreadShutdownJoinsARunningLoader) {
  ASSERT_TRUE(scene->Init("Data/Scripts/Scenes/HidingObjectsScene.res"));
  WaitForLoadStart();
  // Shutdown's order: the loader first, then the scene.
  g_LoaderThread.Stop();
  EXPECT_FALSE(g_LoaderThread.IsHeld());
  EXPECT_TRUE(log.Has("load stopped"));
  // The loader has already been joined at this point, and the scene's release must cope with that
  // and still make the game leave.
  scene->Release();
  EXPECT_TRUE(log.Has("leave"));
  scene.reset();
}

}  // namespace
