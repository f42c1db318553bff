/*
 * Passes back-screen drawing on to the animation library and puts a default sprite and texture on
 * the shared back layer.
 */
#include "media/BackScreen.h"

#include "engine/ResourceSet.h"
#include "media/AnimationLibrary.h"

CBackScreen g_BackScreen;

void CBackScreen::Render() { g_AnimationLibrary.RenderAutoPlay(); }

void CBackScreen::UpdateParticles(float /*dt*/) {}

void SetDefaultSceneBackground(engResourceSet* resources) {
  if (!resources) return;
  // The null second sprite drops the one held before, while the null list leaves the overlay
  // pieces as they are.
  g_BackScreen.backLayer.Setup(resources->GetSprite("spt_back_default"), nullptr, 0, nullptr);
  g_BackScreen.backLayer.SetTexture(resources->GetTexture("GrayBG"));
}
