// The intro: the game's first layered movie with its own music and two skip
// buttons, then the main menu. Escape, the skip button or the movie's end
// ask for the main menu, once.
#pragma once

#include "app/BaseScene.h"

class CBaseGui;
class CLayeredMovie;

class CIntroScene : public CBaseScene {
 public:
  // False when the movie is not declared; the release then still asks for
  // the main menu.
  [[nodiscard]] bool Init(const char* resourceScript) override;
  void Update(float dt) override;
  void RenderMiddle() override;
  void Release() override;
  // The first call only: the music stops and the main menu is asked for.
  virtual void Skip();

  CLayeredMovie* GetMovie() const { return m_Movie; }
  bool HasLeft() const { return m_Left; }

 private:
  static void OnSkipButton(void* sender, void* context);
  static void OnSkipToContinueButton(void* sender, void* context);

  CLayeredMovie* m_Movie = nullptr;
  bool m_Left = false;
  CBaseGui* m_SkipButton = nullptr;
  CBaseGui* m_ContinueButton = nullptr;
};
