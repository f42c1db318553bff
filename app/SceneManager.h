// The scene manager: owns the one current scene, creates scenes by id with
// their decoration files and resource script, switches them at once or on a
// later frame, and forwards the engine's frame, render and device events.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/BaseScene.h"

enum ESceneId : int {
  SCENE_MAIN_MENU = 1,
  SCENE_MINI_GAMES = 2,
  SCENE_SPLASH = 3,
  SCENE_HIDING_OBJECTS = 4,
  SCENE_NEXT_LOCATION = 5,
  SCENE_INTRO = 6,
};

// Makes the scene object of an id.
using SceneConstructor = std::unique_ptr<CBaseScene> (*)();

class CSceneManager {
 public:
  CSceneManager() = default;
  ~CSceneManager();
  CSceneManager(const CSceneManager&) = delete;
  CSceneManager& operator=(const CSceneManager&) = delete;

  // The class of an id; null removes it, and an id without a class creates
  // no scene.
  void SetConstructor(ESceneId id, SceneConstructor make);

  // Clears the developer selection and the parent game's controls and keeps
  // the request. Immediate: creates the scene now and returns it (null when
  // creation failed), the state unchanged. Otherwise starts the wait and
  // returns null.
  CBaseScene* SwitchScene(ESceneId id, bool immediate);
  // State 0: updates the scene; 2: the wait (it ends on its first update);
  // 1: creates the requested scene and goes back to 0.
  void Update(float dt);
  // While a scene loads: its LateUpdate, then the music volume step.
  void UpdateWhileLoading(float dt);

  // Forwarded to the current scene; nothing without one.
  void RenderBack();
  void RenderMiddle();
  void RenderTop();
  void RenderBetweenGui();
  void RenderFront();
  void RenderOverlay();
  void RenderLoading();
  void OnDeviceLost();
  void OnDeviceRestored();
  // At shutdown: releases the current scene and deletes it.
  void ReleaseScene();

  // The scene of the requested id replaces the current one: the new one is
  // made, the old one released and deleted, the GUI event registry emptied,
  // the three decoration files loaded and Init called with the resource
  // script. A failed Init (or an id without a class) leaves no scene. An id
  // outside the table changes nothing.
  void CreateScene();

  CBaseScene* GetScene() const { return m_Scene.get(); }
  ESceneId GetRequestedId() const { return m_Requested; }
  int GetState() const { return m_State; }

 private:
  // Drops a released scene: at once, or once no call into a scene runs, so
  // a scene that asks for a switch from inside its own call outlives it.
  void Retire(std::unique_ptr<CBaseScene> scene);
  // Counts the calls into the current scene; the outermost deletes the
  // scenes retired meanwhile.
  class SceneCall;

  std::unique_ptr<CBaseScene> m_Scene;
  ESceneId m_SceneId = ESceneId(0);  // the current scene's
  bool m_Announced = false;  // its first update was logged (gui/ScreenLog.h)
  ESceneId m_Requested = ESceneId(0);
  int m_State = 0;
  float m_Timer = 0.0f;
  std::array<SceneConstructor, SCENE_INTRO + 1> m_Constructors{};
  int m_SceneCalls = 0;
  std::vector<std::unique_ptr<CBaseScene>> m_Retired;
};

extern CSceneManager g_SceneManager;
