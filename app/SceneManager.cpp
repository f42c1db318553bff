#include "app/SceneManager.h"

#include <utility>

#include "app/player/DeveloperFlags.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "gui/ScreenLog.h"
#include "media/GuiEventRegistry.h"
#include "media/SoundManager.h"
#include "world/controller/ParentGameControls.h"

CSceneManager g_SceneManager;

namespace {

constexpr float kSwitchWait = 0.5f;

struct TSceneFiles {
  const char* animations;
  const char* particles;
  const char* movies;
  const char* resources;
};

// By id; a missing file is an empty name, which no file has.
constexpr TSceneFiles kSceneFiles[] = {
    {},
    {"Data/Scripts/Scenes/AuthorizeAnim.xml", "Data/Scripts/Scenes/AuthorizeParticles.xml",
     "Data/Scripts/Scenes/AuthorizeMovies.xml", "Data/Scripts/Scenes/AuthorizeScene.res"},
    {"", "", "", "Data/Scripts/Scenes/BaseGameScene.res"},
    {"", "", "", "Data/Scripts/Scenes/SplashScene.res"},
    {"Data/Scripts/Scenes/HidingAnim.xml", "", "", "Data/Scripts/Scenes/HidingObjectsScene.res"},
    {"", "", "", "Data/Scripts/Scenes/SplashScene.res"},
    {"", "", "", ""},
};

bool KnownId(int id) { return id >= SCENE_MAIN_MENU && id <= SCENE_INTRO; }

// By id, for the screen log.
constexpr const char* kSceneNames[] = {
    "", "main_menu", "mini_games", "splash", "hiding_objects", "next_location", "intro"};

}  // namespace

class CSceneManager::SceneCall {
 public:
  explicit SceneCall(CSceneManager& manager) : m_Manager(manager) { ++m_Manager.m_SceneCalls; }
  ~SceneCall() {
    if (--m_Manager.m_SceneCalls == 0) m_Manager.m_Retired.clear();
  }
  SceneCall(const SceneCall&) = delete;
  SceneCall& operator=(const SceneCall&) = delete;

 private:
  CSceneManager& m_Manager;
};

CSceneManager::~CSceneManager() {
  // A scene left at exit is released by shutdown; only its object goes here.
  m_Retired.clear();
}

void CSceneManager::SetConstructor(ESceneId id, SceneConstructor make) {
  if (KnownId(id)) m_Constructors[id] = make;
}

CBaseScene* CSceneManager::SwitchScene(ESceneId id, bool immediate) {
  g_DevSelectedControl = nullptr;
  g_ParentGameControls.clear();
  m_Requested = id;
  if (immediate) {
    CreateScene();
    return m_Scene.get();
  }
  m_Timer = 0.0f;
  m_State = 2;
  return nullptr;
}

void CSceneManager::Update(float dt) {
  switch (m_State) {
    case 0:
      if (m_Scene) {
        // The first update is the scene's first active frame: a loading
        // scene gets none before its load is done.
        if (!m_Announced) LogScreenState("scene", kSceneNames[m_SceneId]);
        m_Announced = true;
        const SceneCall call(*this);
        m_Scene->Update(dt);
      }
      break;
    case 2: {
      float target = kSwitchWait;
      if (!MoveTowards(&m_Timer, &target, 1.0f)) m_State = 1;
      break;
    }
    case 1:
      g_DevSelectedControl = nullptr;
      // Running before the creation, so that a switch asked for while the
      // scenes change (a failed Init's release) is kept.
      m_State = 0;
      CreateScene();
      break;
    default:
      break;
  }
}

void CSceneManager::UpdateWhileLoading(float dt) {
  if (m_Scene) {
    const SceneCall call(*this);
    m_Scene->LateUpdate(dt);
  }
  g_SoundManager.UpdateMusicVolume(dt);
}

#define FORWARD_TO_SCENE(Operation) \
  void CSceneManager::Operation() { \
    if (!m_Scene) return;           \
    const SceneCall call(*this);    \
    m_Scene->Operation();           \
  }
FORWARD_TO_SCENE(RenderBack)
FORWARD_TO_SCENE(RenderMiddle)
FORWARD_TO_SCENE(RenderTop)
FORWARD_TO_SCENE(RenderBetweenGui)
FORWARD_TO_SCENE(RenderFront)
FORWARD_TO_SCENE(RenderOverlay)
FORWARD_TO_SCENE(RenderLoading)
FORWARD_TO_SCENE(OnDeviceLost)
FORWARD_TO_SCENE(OnDeviceRestored)
#undef FORWARD_TO_SCENE

void CSceneManager::ReleaseScene() {
  if (!m_Scene) return;
  std::unique_ptr<CBaseScene> scene = std::move(m_Scene);
  scene->Release();
  Retire(std::move(scene));
}

void CSceneManager::Retire(std::unique_ptr<CBaseScene> scene) {
  if (m_SceneCalls > 0) m_Retired.push_back(std::move(scene));
  // Otherwise the scene goes with the pointer.
}

void CSceneManager::CreateScene() {
  if (!KnownId(m_Requested)) return;
  const TSceneFiles& files = kSceneFiles[m_Requested];
  const SceneConstructor make = m_Constructors[m_Requested];
  std::unique_ptr<CBaseScene> scene = make ? make() : nullptr;
  if (!scene && g_Engine)
    g_Engine->System_Log("Scene %d cannot be created: no scene class", int(m_Requested));

  if (std::unique_ptr<CBaseScene> old = std::move(m_Scene)) {
    old->Release();
    Retire(std::move(old));
  }
  g_GuiEventRegistry.Clear();
  if (!scene) return;

  // Each loader answers whether its file was there; a scene without one of
  // its files simply has no such decoration.
  (void)scene->LoadAnimations(files.animations);
  (void)scene->LoadParticles(files.particles);
  (void)scene->LoadMovies(files.movies);
  const SceneCall call(*this);
  if (scene->Init(files.resources)) {
    m_Scene = std::move(scene);
    m_SceneId = m_Requested;
    m_Announced = false;
  } else {
    scene->Release();
    Retire(std::move(scene));
  }
}
