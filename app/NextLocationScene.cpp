/*
 * Clears the world and the location progress on entry, then lets a timer run under the black veil
 * before it asks for the hidden-object scene.
 */
#include "app/NextLocationScene.h"

#include "app/SceneManager.h"
#include "app/player/ProfileManager.h"
#include "engine/GeometryMotion.h"
#include "world/WorldObjectRegistry.h"

bool CNextLocationScene::Init(const char* /*resourceScript*/) {
  m_Timer = 0.0f;
  g_WorldObjectRegistry.Clear();
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
    profile->progress.ResetKeepingCollections();
  // Before the main resources exist the veil simply keeps its level.
  (void)m_Fader.Clear();
  m_Fader.Start(true, false, false, nullptr);
  return true;
}

void CNextLocationScene::Update(float dt) {
  m_Fader.Update(dt);
  float target = 1.0f;
  // The timer climbs from 0 to 1 at one unit a second; the switch is asked for once MoveTowards
  // reports no more movement.
  if (!MoveTowards(&m_Timer, &target, 1.0f))
    g_SceneManager.SwitchScene(SCENE_HIDING_OBJECTS, false);
}

void CNextLocationScene::RenderMiddle() { m_Fader.Render(); }
