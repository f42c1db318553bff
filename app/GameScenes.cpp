/*
 * Connects scene ids and scene requests to g_SceneManager. RegisterGameScenes stores a maker for
 * each scene and installs two hooks, through which the scene can be switched or its fader level
 * set by callers that know none of the scene classes.
 */
#include "app/GameScenes.h"

#include <memory>

#include "app/AuthorizeScene.h"
#include "app/BaseGameScene.h"
#include "app/HidingObjectsScene.h"
#include "app/IntroScene.h"
#include "app/NextLocationScene.h"
#include "app/SceneManager.h"
#include "app/SplashScene.h"
#include "media/BlackBlender.h"
#include "world/SceneRequest.h"

// The switch hook casts its int straight to ESceneId, so the plain constants must have the same
// values.
static_assert(kSceneMainMenu == SCENE_MAIN_MENU && kSceneNextLocation == SCENE_NEXT_LOCATION);

namespace {

template <class Scene>
std::unique_ptr<CBaseScene> Make() {
  return std::make_unique<Scene>();
}

}  // namespace

void RegisterGameScenes() {
  g_SceneManager.SetConstructor(SCENE_MAIN_MENU, Make<CAuthorizeScene>);
  g_SceneManager.SetConstructor(SCENE_MINI_GAMES, Make<CBaseGameScene>);
  g_SceneManager.SetConstructor(SCENE_SPLASH, Make<CSplashScene>);
  g_SceneManager.SetConstructor(SCENE_HIDING_OBJECTS, Make<CHidingObjectsScene>);
  g_SceneManager.SetConstructor(SCENE_NEXT_LOCATION, Make<CNextLocationScene>);
  g_SceneManager.SetConstructor(SCENE_INTRO, Make<CIntroScene>);
  // The in-game controller asks for the menu or the next location here.
  g_SceneSwitchRequest = [](int id, bool immediate) {
    g_SceneManager.SwitchScene(static_cast<ESceneId>(id), immediate);
  };
  // Without a current scene, or with one that has no fader, the call does nothing.
  g_SceneFaderLevel = [](float level) {
    if (CBaseScene* scene = g_SceneManager.GetScene())
      if (CBlackBlender* fader = scene->SceneFader()) fader->SetLevel(level);
  };
}
