// The scene back screen: the back layer of the current location scene and
// the auto-play animations drawn with it. One object for the whole run.
#pragma once

#include "media/BackLayer.h"

class engResourceSet;

class CBackScreen {
 public:
  // Draws the animation library's auto-play animations.
  void Render();
  // Called every frame; the back screen has nothing of its own to advance.
  void UpdateParticles(float dt);

  CBackLayer backLayer;
};

extern CBackScreen g_BackScreen;

// A scene's default background on the back layer: "spt_back_default" and
// "GrayBG" of the resource set.
void SetDefaultSceneBackground(engResourceSet* resources);
