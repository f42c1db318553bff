// The scene manager with a recording scene: creation by id with its files,
// the delayed switch's timeline, failed creations, the registry emptied,
// and every replaced scene released, then deleted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "app/GameScenes.h"
#include "app/SceneManager.h"
#include "app/player/DeveloperFlags.h"
#include "gui/BaseGui.h"
#include "media/GuiEventRegistry.h"
#include "platform/window/PlatWindow.h"
#include "support/GuiTestKit.h"
#include "world/SceneRequest.h"
#include "world/controller/ParentGameControls.h"

namespace {

// Drives the global g_SceneManager with scenes that write each call into one shared log, as the
// scene's number followed by the call. The fixture registers a recording constructor for each
// scene id, a test switches scenes and advances frames, and the taken log is compared to the exact
// order of construction, release, deletion and Init. Since the manager and the log outlive a test,
// TearDown has to work off pending switches and release the current scene.
std::vector<std::string> s_Log;
// When false, Init reports failure although CBaseScene::Init has already run, so the manager has
// to clean up a scene that is partly set up.
bool s_InitSucceeds = true;
// The scene that switches from inside its own update, and to what.
int s_SwitchFromUpdate = 0;

// Scene whose calls leave a trace in s_Log. The name is the number given at construction, so lines
// of an old and a new scene can be told apart while both exist.
class RecordingScene : public CBaseScene {
 public:
  explicit RecordingScene(int id) : m_Name(std::to_string(id)) { Log("construct"); }
  ~RecordingScene() override { Log("delete"); }
  bool Init(const char* script) override {
    Log(std::string("init ") + script);
    return CBaseScene::Init(script) && s_InitSucceeds;
  }
  void Update(float dt) override {
    Log("update");
    if (s_SwitchFromUpdate) {
      const int id = s_SwitchFromUpdate;
      // Cleared before the switch so that the request fires once; a later update of another scene
      // would otherwise switch again.
      s_SwitchFromUpdate = 0;
      // An immediate switch from inside Update replaces this very object. The log line and the
      // base Update after it still use its members, so the manager must keep it alive until the
      // call returns.
      g_SceneManager.SwitchScene(ESceneId(id), true);
      Log("update went on");  // this scene is still there
    }
    CBaseScene::Update(dt);
  }
  void LateUpdate(float) override { Log("late"); }
  void RenderBack() override { Log("back"); }
  void RenderMiddle() override { Log("middle"); }
  void RenderTop() override { Log("top"); }
  void RenderBetweenGui() override { Log("between"); }
  void RenderFront() override { Log("front"); }
  void RenderOverlay() override { Log("overlay"); }
  void RenderLoading() override { Log("loading"); }
  void OnDeviceLost() override { Log("lost"); }
  void OnDeviceRestored() override { Log("restored"); }
  void Release() override {
    Log("release");
    CBaseScene::Release();
  }

 private:
  void Log(const std::string& what) { s_Log.push_back(m_Name + " " + what); }
  std::string m_Name;
};

// Each id gets a plain function of its own, so the constructor table needs no captured state.
template <int Id>
std::unique_ptr<CBaseScene> MakeScene() {
  return std::make_unique<RecordingScene>(Id);
}

void Ignore(void*, void*) {}

class SceneManager : public testing::Test {
 protected:
  void SetUp() override {
    // The template numbers match the values of the scene ids, and the tests rely on it when they
    // turn an id into the expected log name with std::to_string.
    g_SceneManager.SetConstructor(SCENE_MAIN_MENU, MakeScene<1>);
    g_SceneManager.SetConstructor(SCENE_MINI_GAMES, MakeScene<2>);
    g_SceneManager.SetConstructor(SCENE_SPLASH, MakeScene<3>);
    g_SceneManager.SetConstructor(SCENE_HIDING_OBJECTS, MakeScene<4>);
    g_SceneManager.SetConstructor(SCENE_NEXT_LOCATION, MakeScene<5>);
    g_SceneManager.SetConstructor(SCENE_INTRO, MakeScene<6>);
    s_Log.clear();
    s_InitSucceeds = true;
  }
  void TearDown() override {
    // Back to running with no scene: a pending switch creates nothing.
    for (int id = SCENE_MAIN_MENU; id <= SCENE_INTRO; ++id)
      g_SceneManager.SetConstructor(ESceneId(id), nullptr);
    // A delayed request starts at state 2. The first update brings it to 1 and the second carries
    // out the creation, which makes nothing because the constructors are null by now.
    g_SceneManager.Update(0.01f);
    g_SceneManager.Update(0.01f);
    g_SceneManager.ReleaseScene();
    // The updates and the release above may have logged calls of the last scene.
    s_Log.clear();
  }
  // One frame: the GUI's part (which may ask for a switch), the manager's
  // update and the scene's back band.
  void Frame(ESceneId request = ESceneId(0)) {
    // The value 0 stands for no request, since the scene ids start at 1.
    if (request) {
      // A delayed switch has no scene to hand back yet, so null here does not mean failure.
      EXPECT_EQ(g_SceneManager.SwitchScene(request, false), nullptr);
    }
    g_SceneManager.Update(1.0f / 60);
    g_SceneManager.RenderBack();
  }
  // Empties the log as it returns it, so each expectation covers only the calls since the previous
  // one.
  std::vector<std::string> TakeLog() { return std::exchange(s_Log, {}); }

  GuiTestKit kit;
};

using Log = std::vector<std::string>;

TEST_F(SceneManager, ImmediateSwitchCreatesWithTheFilesOfTheId) {
  // An immediate switch returns the new scene itself, which is already the current one.
  CBaseScene* splash = g_SceneManager.SwitchScene(SCENE_SPLASH, true);
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(g_SceneManager.GetScene(), splash);
  EXPECT_EQ(TakeLog(), (Log{"3 construct", "3 init Data/Scripts/Scenes/SplashScene.res"}));

  struct Case {
    ESceneId id;
    const char* init;
  };
  const Case cases[] = {
      {SCENE_MAIN_MENU, "1 init Data/Scripts/Scenes/AuthorizeScene.res"},
      {SCENE_MINI_GAMES, "2 init Data/Scripts/Scenes/BaseGameScene.res"},
      {SCENE_HIDING_OBJECTS, "4 init Data/Scripts/Scenes/HidingObjectsScene.res"},
      {SCENE_NEXT_LOCATION, "5 init Data/Scripts/Scenes/SplashScene.res"},
      {SCENE_INTRO, "6 init "},
  };
  std::string previous = "3";
  for (const Case& c : cases) {
    const std::string name = std::to_string(int(c.id));
    // The old scene is released and deleted after the new one's constructor but before its Init. A
    // scene's constructor therefore runs while the old scene still exists, and its Init does not.
    ASSERT_NE(g_SceneManager.SwitchScene(c.id, true), nullptr);
    // Made, then the old one released and deleted, then the new one's Init.
    EXPECT_EQ(TakeLog(),
              (Log{name + " construct", previous + " release", previous + " delete", c.init}));
    previous = name;
  }

  // Every forwarder reaches the scene.
  g_SceneManager.RenderBack();
  g_SceneManager.RenderMiddle();
  g_SceneManager.RenderTop();
  g_SceneManager.RenderBetweenGui();
  g_SceneManager.RenderFront();
  g_SceneManager.RenderOverlay();
  g_SceneManager.RenderLoading();
  g_SceneManager.OnDeviceLost();
  g_SceneManager.OnDeviceRestored();
  // Reaches the scene as LateUpdate, not Update: the log shows "6 late" and no "6 update".
  g_SceneManager.UpdateWhileLoading(0.01f);
  EXPECT_EQ(TakeLog(), (Log{"6 back", "6 middle", "6 top", "6 between", "6 front", "6 overlay",
                            "6 loading", "6 lost", "6 restored", "6 late"}));

  // An id outside the table changes nothing.
  EXPECT_EQ(g_SceneManager.SwitchScene(ESceneId(9), true), g_SceneManager.GetScene());
  EXPECT_TRUE(TakeLog().empty());

  // Shutdown releases the scene, and it goes.
  g_SceneManager.ReleaseScene();
  EXPECT_EQ(TakeLog(), (Log{"6 release", "6 delete"}));
  EXPECT_EQ(g_SceneManager.GetScene(), nullptr);
}

TEST_F(SceneManager, DelayedSwitchTimeline) {
  ASSERT_NE(g_SceneManager.SwitchScene(SCENE_SPLASH, true), nullptr);
  // A plain frame first, so that the splash scene has been running; its calls are then thrown
  // away.
  Frame();
  TakeLog();
  // Frame k: asked during the GUI update; the old scene is still drawn.
  Frame(SCENE_MAIN_MENU);
  // There is no "3 update" in this frame: a scene waiting to be replaced is drawn but no longer
  // updated.
  EXPECT_EQ(TakeLog(), (Log{"3 back"}));
  // The request set the state to 2 and this frame's update counted it down to 1; the next update
  // creates the scene.
  EXPECT_EQ(g_SceneManager.GetState(), 1);
  // Frame k+1: created in the update, drawn, not updated.
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"1 construct", "3 release", "3 delete",
                            "1 init Data/Scripts/Scenes/AuthorizeScene.res", "1 back"}));
  // Frame k+2: updated.
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"1 update", "1 back"}));

  // Of two requests the later wins.
  g_SceneManager.SwitchScene(SCENE_HIDING_OBJECTS, false);
  Frame(SCENE_INTRO);
  Frame();
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"1 back", "6 construct", "1 release", "1 delete", "6 init ", "6 back",
                            "6 update", "6 back"}));

  // An immediate switch during the wait leaves the state as it was.
  g_SceneManager.SwitchScene(SCENE_MINI_GAMES, false);
  EXPECT_EQ(g_SceneManager.GetState(), 2);
  ASSERT_NE(g_SceneManager.SwitchScene(SCENE_SPLASH, true), nullptr);
  EXPECT_EQ(g_SceneManager.GetState(), 2);
  // The immediate switch also takes over the requested id, so the id of the earlier delayed
  // request is lost.
  EXPECT_EQ(g_SceneManager.GetRequestedId(), SCENE_SPLASH);
}

TEST_F(SceneManager, TheControllersRequestReachesTheManagerOnceTheScenesAreRegistered) {
  ASSERT_NE(g_SceneManager.SwitchScene(SCENE_HIDING_OBJECTS, true), nullptr);
  RegisterGameScenes();
  // RegisterGameScenes puts its own constructors into the table. Calling SetUp again swaps the
  // recording ones back in while the request hook it installed stays.
  SetUp();  // the recording scenes again
  TakeLog();
  RequestSceneSwitch(kSceneMainMenu, false);
  EXPECT_EQ(g_SceneManager.GetRequestedId(), SCENE_MAIN_MENU);
  Frame();
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"4 back", "1 construct", "4 release", "4 delete",
                            "1 init Data/Scripts/Scenes/AuthorizeScene.res", "1 back"}));
  // The hook is a global that TearDown does not reset, so it is taken out here.
  g_SceneSwitchRequest = nullptr;
}

TEST_F(SceneManager, EverySwitchClearsTheDeveloperSelectionAndParentControls) {
  CBaseGui control;
  for (bool immediate : {false, true}) {
    g_DevSelectedControl = &control;
    g_ParentGameControls = {&control, &control};
    // Clearing happens at the moment of the request in both modes, even though a delayed switch
    // has made no scene yet.
    g_SceneManager.SwitchScene(SCENE_SPLASH, immediate);
    EXPECT_EQ(g_DevSelectedControl, nullptr);
    EXPECT_TRUE(g_ParentGameControls.empty());
  }
  // The creation of a delayed switch clears the selection again.
  g_SceneManager.SwitchScene(SCENE_INTRO, false);
  // This update only counts down. The selection is set after it, so that the null checked below
  // can only come from the creation in the second update.
  g_SceneManager.Update(0.01f);
  g_DevSelectedControl = &control;
  g_SceneManager.Update(0.01f);
  EXPECT_EQ(g_DevSelectedControl, nullptr);
}

TEST_F(SceneManager, CreationEmptiesTheRegistry) {
  int sender = 0;
  // The subscription is keyed by event and sender, and nothing unsubscribes it here, so only the
  // switch can have removed it.
  g_GuiEventRegistry.Subscribe(0, 1, &sender, nullptr, Ignore);
  ASSERT_NE(g_SceneManager.SwitchScene(SCENE_SPLASH, true), nullptr);
  EXPECT_FALSE(g_GuiEventRegistry.HasSubscribers(0, 1, &sender));
  // Also when the creation fails.
  g_GuiEventRegistry.Subscribe(0, 1, &sender, nullptr, Ignore);
  s_InitSucceeds = false;
  EXPECT_EQ(g_SceneManager.SwitchScene(SCENE_INTRO, true), nullptr);
  EXPECT_FALSE(g_GuiEventRegistry.HasSubscribers(0, 1, &sender));
}

TEST_F(SceneManager, FailedCreationLeavesNoScene) {
  ASSERT_NE(g_SceneManager.SwitchScene(SCENE_SPLASH, true), nullptr);
  TakeLog();
  s_InitSucceeds = false;
  EXPECT_EQ(g_SceneManager.SwitchScene(SCENE_MAIN_MENU, true), nullptr);
  // The old scene is gone before the new one's Init is tried, so a failure can't fall back to it.
  // The failed scene is still released before it is deleted.
  EXPECT_EQ(TakeLog(),
            (Log{"1 construct", "3 release", "3 delete",
                 "1 init Data/Scripts/Scenes/AuthorizeScene.res", "1 release", "1 delete"}));
  EXPECT_EQ(g_SceneManager.GetScene(), nullptr);

  // Every forwarder does nothing.
  g_SceneManager.Update(0.01f);
  g_SceneManager.UpdateWhileLoading(0.01f);
  g_SceneManager.RenderBack();
  g_SceneManager.RenderMiddle();
  g_SceneManager.RenderTop();
  g_SceneManager.RenderBetweenGui();
  g_SceneManager.RenderFront();
  g_SceneManager.RenderOverlay();
  g_SceneManager.RenderLoading();
  g_SceneManager.OnDeviceLost();
  g_SceneManager.OnDeviceRestored();
  g_SceneManager.ReleaseScene();
  EXPECT_TRUE(TakeLog().empty());

  // An id whose class is missing creates nothing either.
  s_InitSucceeds = true;
  ASSERT_NE(g_SceneManager.SwitchScene(SCENE_SPLASH, true), nullptr);
  TakeLog();
  // With no constructor there is nothing to build, yet the running scene is released and deleted
  // all the same.
  g_SceneManager.SetConstructor(SCENE_INTRO, nullptr);
  EXPECT_EQ(g_SceneManager.SwitchScene(SCENE_INTRO, true), nullptr);
  EXPECT_EQ(TakeLog(), (Log{"3 release", "3 delete"}));
  EXPECT_EQ(g_SceneManager.GetScene(), nullptr);
}

TEST_F(SceneManager, SceneSwitchingFromItsOwnUpdateOutlivesTheCall) {
  ASSERT_NE(g_SceneManager.SwitchScene(SCENE_SPLASH, true), nullptr);
  TakeLog();
  // Makes the splash scene switch from within its next update. Normally the old scene is deleted
  // before the new Init; here "3 release" comes at once but "3 delete" waits until the outer
  // update is over.
  s_SwitchFromUpdate = SCENE_MAIN_MENU;
  g_SceneManager.Update(0.01f);
  EXPECT_EQ(TakeLog(),
            (Log{"3 update", "1 construct", "3 release",
                 "1 init Data/Scripts/Scenes/AuthorizeScene.res", "3 update went on", "3 delete"}));
}

TEST_F(SceneManager, QuitOnDialogOkEndsTheLoop) {
  // Clears events left by earlier tests, so a quit found below can only come from QuitOnDialogOk.
  platClearEvents();
  QuitOnDialogOk(nullptr, nullptr);
  platEvent event;
  bool quit = false;
  while (!quit && platPeekEvent(&event)) quit = event.type == platEventType::Quit;
  EXPECT_TRUE(quit);
  platClearEvents();
}

}  // namespace
