// The two scene classes between the scene base and the hidden-object scene:
// they give a scene without a background the default one of its own
// resource set.
#pragma once

#include "app/BaseScene.h"

class CBaseInitializatorScene : public CBaseScene {
 public:
  // The base's Init; then, when the back layer has no sprite yet,
  // "spt_back_default" with the texture "GrayBG" of the scene's resources.
  [[nodiscard]] bool Init(const char* resourceScript) override;
};

class CBaseGameInitializatorScene : public CBaseInitializatorScene {};
