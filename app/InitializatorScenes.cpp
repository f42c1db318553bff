/*
 * Leaves a background already in the global back layer alone, so the default appears only where
 * nothing was set.
 */
#include "app/InitializatorScenes.h"

#include "media/BackScreen.h"

bool CBaseInitializatorScene::Init(const char* resourceScript) {
  if (!CBaseScene::Init(resourceScript)) return false;
  if (!g_BackScreen.backLayer.background) SetDefaultSceneBackground(GetResources());
  return true;
}
