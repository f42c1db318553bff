// The main menu: ten buttons, the player's name and rank, a thunderstorm of
// lights and two winds over the menu's decoration. From here the story
// starts or goes on (after a difficulty choice and the start movie for a new
// story), free play starts, the menu's screens open, or the game ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "media/BlackBlender.h"

class CBaseGui;
class CLayeredMovie;
class CLight;
class CWindEffect;
class CXDialog;

class CAuthorizeScene : public CBaseScene {
 public:
  // What to do once the menu fader has covered the screen.
  enum EPendingAction {
    PA_NONE = -1,
    PA_PLAY = 0,
    PA_HELP = 1,
    PA_ACHIEVEMENTS = 2,
    PA_HISTORY = 3
  };

  CAuthorizeScene();
  ~CAuthorizeScene() override;

  [[nodiscard]] bool Init(const char* resourceScript) override;
  void Update(float dt) override;
  void RenderMiddle() override;
  void RenderTop() override;
  void RenderFront() override;
  void Release() override;

  // Play and FreePlay (g_FreePlayMode set by the caller): a new story
  // offers the difficulty or starts; a stored game or free play fades out
  // toward the game.
  void Play();
  // A new story: relax mode unless timed, the .prf written, the buttons
  // disabled, the fade out toward the game.
  void StartNewGame(bool timed);
  void OnFaderCovered();
  // Name, rank, options and the FreePlay button of the current profile.
  void UpdateProfileInfo();
  void OnProfileDialogClosed();
  // The history pages from "Data/Scripts/Game/History.xml" (root
  // "History"); false, and the list kept, when it cannot be read.
  [[nodiscard]] bool LoadHistory();
  void ShowHistory();
  void SkipMovie();

  const CBlackBlender& GetFader() const { return m_Fader; }
  CBlackBlender* SceneFader() override { return &m_Fader; }
  int GetPendingAction() const { return m_PendingAction; }
  const std::vector<std::string>& GetHistory() const { return m_History; }
  CLayeredMovie* GetMovie() const { return m_Movie; }
  bool IsMoviePlaying() const { return m_MoviePlaying; }
  bool SkipButtonsShown() const { return m_SkipShown; }
  bool IsLeaving() const { return m_Leaving; }

 private:
  // The difficulty buttons of the offer dialog.
  void ChooseDifficulty(int difficulty);
  void SetButtonsEnabled(bool enabled);
  // Whether the current profile may play free: the story completed or free
  // play unlocked, or a game whose inventory form is 2.
  static bool FreePlayAllowed();
  void UpdatePlayButtons();
  void Subscribe();
  void ShowSkipButtons(bool shown);

  CBlackBlender m_Fader;
  CXDialog* m_OfferDialog = nullptr;
  std::vector<std::string> m_History;
  CLayeredMovie* m_Movie = nullptr;
  std::unique_ptr<CWindEffect> m_Leaves;
  std::unique_ptr<CWindEffect> m_Ice;
  bool m_MoviePlaying = false;
  CBaseGui* m_SkipButton = nullptr;
  CBaseGui* m_ContinueButton = nullptr;
  bool m_Leaving = false;
  std::vector<std::unique_ptr<CLight>> m_Lights;
  float m_SkipDelay = 0.0f;
  bool m_SkipShown = false;
  int m_PendingAction = PA_NONE;
};
