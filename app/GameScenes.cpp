#include "app/GameScenes.h"

#include <memory>

#include "app/AuthorizeScene.h"
#include "app/BaseGameScene.h"
#include "app/HidingObjectsScene.h"
#include "app/IntroScene.h"
#include "app/NextLocationScene.h"
#include "app/SceneManager.h"
#include "app/SplashScene.h"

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
}
