// The scene of one mini-game played on its own from the main menu: the
// mini-game layer, the default background, the host that plays the chosen
// entry, and a brown veil while the host asks for it. "ButtonMenu" goes back
// to the main menu.
#pragma once

#include <memory>

#include "app/BaseScene.h"
#include "world/controller/MiniGameHost.h"

class engQuadSprite;

class CBaseGameScene : public CBaseScene {
 public:
  // The host that plays the entry (the stand-alone host unless given).
  explicit CBaseGameScene(std::unique_ptr<CMiniGameHost> host = nullptr);
  ~CBaseGameScene() override;

  [[nodiscard]] bool Init(const char* resourceScript) override;
  void Update(float dt) override;
  void RenderMiddle() override;
  // The host leaves (and saves), then the chosen group and entry are
  // forgotten.
  void Release() override;

  CMiniGameHost& GetHost() const { return *m_Host; }
  float GetVeilAlpha() const { return m_VeilAlpha; }

 private:
  void Subscribe();

  std::unique_ptr<CMiniGameHost> m_Host;
  engQuadSprite* m_Veil = nullptr;  // of the main resources
  float m_VeilAlpha = 0.0f;
  float m_VeilTarget = 76.8f;
};
