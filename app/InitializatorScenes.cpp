#include "app/InitializatorScenes.h"

#include "engine/ResourceSet.h"
#include "media/BackScreen.h"

void SetDefaultSceneBackground(engResourceSet* resources) {
  if (!resources) return;
  g_BackScreen.backLayer.Setup(resources->GetSprite("spt_back_default"), nullptr, 0, nullptr);
  g_BackScreen.backLayer.SetTexture(resources->GetTexture("GrayBG"));
}

bool CBaseInitializatorScene::Init(const char* resourceScript) {
  if (!CBaseScene::Init(resourceScript)) return false;
  if (!g_BackScreen.backLayer.background) SetDefaultSceneBackground(GetResources());
  return true;
}
