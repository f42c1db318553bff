// The first scene after start-up: every picture of the "branding" folder in
// turn, each faded in from black, held and faded out, then the intro (when
// the game has a first movie) or the main menu. A click fades the current
// picture out at once.
#pragma once

#include <memory>
#include <vector>

#include "app/BaseScene.h"
#include "engine/QuadSprite.h"
#include "engine/TextureHandle.h"

class CBaseGui;

class CSplashScene : public CBaseScene {
 public:
  CSplashScene() = default;
  // Frees logos a scene that was never released still holds.
  ~CSplashScene() override;

  [[nodiscard]] bool Init(const char* resourceScript) override;
  void Update(float dt) override;
  void RenderMiddle() override;
  void RenderFront() override;
  void Release() override;
  void OnDeviceLost() override {}
  void OnDeviceRestored() override {}

  // The skip button's press (see OnSkipButtonDisabled).
  void RequestSkip() { m_SkipRequested = true; }

  // Phases: 0 start, 1 showing logos, 4 done. Steps of a logo: 0 fading
  // in, 2 holding, 1 fading out.
  int GetPhase() const { return m_Phase; }
  int GetStep() const { return m_Step; }
  float GetAlpha() const { return m_Alpha; }
  int GetLogoIndex() const { return m_Index; }
  size_t GetLogoCount() const { return m_Logos.size(); }
  bool SkipRequested() const { return m_SkipRequested; }

 private:
  struct TLogo {
    engTextureHandle texture;
    std::unique_ptr<engQuadSprite> sprite;
  };
  // Every regular file of "branding" below the data root, by name.
  void LoadLogos();
  void FreeLogos();

  int m_Phase = 0;
  float m_Alpha = 0.0f;
  float m_Hold = 0.0f;
  CBaseGui* m_SkipButton = nullptr;
  std::vector<TLogo> m_Logos;
  int m_Index = 0;
  int m_Step = 0;
  bool m_SkipRequested = false;
};

// GUI event callback of the splash's "ButtonSkip" (context: the splash
// scene): sets the scene's skip request and disables the sender.
void OnSkipButtonDisabled(void* sender, void* context);
