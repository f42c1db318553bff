// Between two locations: the world is emptied, the player's per-location
// progress reset, and after a black second the hidden-object scene loads the
// next location.
#pragma once

#include "app/BaseScene.h"
#include "media/BlackBlender.h"

class CNextLocationScene : public CBaseScene {
 public:
  [[nodiscard]] bool Init(const char* resourceScript) override;
  void Update(float dt) override;
  void RenderMiddle() override;

  const CBlackBlender& GetFader() const { return m_Fader; }
  CBlackBlender* SceneFader() override { return &m_Fader; }

 private:
  CBlackBlender m_Fader;
  float m_Timer = 0.0f;
};
