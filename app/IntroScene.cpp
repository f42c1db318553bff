/*
 * Plays the first layered movie until something ends it, then asks for the main menu. Update
 * advances the movie and polls Escape, RenderMiddle draws it and notices its end, and the button
 * callbacks reach the scene through their context pointer. The exits meet in Skip, where m_Left
 * lets only the first call through, so Release can call it again without a second scene switch.
 */
#include "app/IntroScene.h"

#include "app/player/FrameFlags.h"
#include "app/RenderCallbacks.h"
#include "app/SceneManager.h"
#include "app/SceneSounds.h"
#include "app/StartupGlobals.h"
#include "app/player/MainResources.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "gui/BaseGui.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "media/GuiEventRegistry.h"
#include "media/LayeredMovie.h"
#include "media/LayeredMovieLibrary.h"
#include "media/SoundManager.h"
#include "xml/GameParams.h"

namespace {

constexpr int kEscape = 27;

}  // namespace

bool CIntroScene::Init(const char* resourceScript) {
  if (!CBaseScene::Init(resourceScript) || !g_MainResources) return false;
  // Without its interface file the intro plays without skip buttons.
  (void)g_GuiManager.LoadLayer(GL_INTRO);
  m_SkipButton = g_GuiManager.GetDialog(GL_INTRO, "ButtonSkip");
  m_ContinueButton = g_GuiManager.GetDialog(GL_INTRO, "ButtonSkipToContinue");
  if (m_SkipButton)
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, m_SkipButton, this,
                                 OnSkipButton);
  if (m_ContinueButton)
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, m_ContinueButton, this,
                                 OnSkipToContinueButton);
  // The music starts before the movie is checked. When Acquire answers null, Init fails with the
  // music playing, and the Skip inside Release ends it.
  m_Movie = g_LayeredMovieLibrary.Acquire(g_GameParams.movie_name_first.c_str());
  PlayMovieMusic(g_GameParams.music_movie_first_name);
  return m_Movie != nullptr;
}

void CIntroScene::OnSkipButton(void* sender, void* context) {
  // The disabled button doubles as a flag: RenderMiddle reads it to draw the veil and hide both
  // buttons.
  if (auto* button = static_cast<CBaseGui*>(sender)) button->SetEnabled(false);
  g_DimAlpha = 0.0f;
  // Through Skip, so that the music stops and the release asks for nothing
  // more.
  static_cast<CIntroScene*>(context)->Skip();
}

void CIntroScene::OnSkipToContinueButton(void* /*sender*/, void* context) {
  auto* scene = static_cast<CIntroScene*>(context);
  // False when every video has stopped: nothing is left to skip.
  if (scene->m_Movie) (void)scene->m_Movie->SkipStage();
}

void CIntroScene::Update(float dt) {
  // Without focus the movie stands still, but Escape below is still polled.
  if (m_Movie && g_HasFocus) m_Movie->Update(dt);
  // A held key passes this test on every frame; m_Left in Skip keeps that from asking for the menu
  // repeatedly.
  if (g_Engine->Input_IsKeyHeld(kEscape)) {
    g_SoundManager.DefaultMusicActive = 1;
    g_SoundManager.StopMusic();
    Skip();
  }
}

void CIntroScene::RenderMiddle() {
  if (m_Movie) {
    m_Movie->Render(nullptr, nullptr);
    if (m_Movie->ended) Skip();
  }
  // Stays true after the skip button was pressed, so the veil is drawn on each frame until the
  // scene goes.
  if (m_SkipButton && !m_SkipButton->IsEnabled()) {
    // The veil keeps the alpha the dimming overlay gave it last.
    if (g_DimOverlay) {
      g_DimOverlay->SetColor(g_DimOverlay->quad.v[0].colour);
      g_DimOverlay->Render(0.0f, 0.0f);
    }
    m_SkipButton->SetVisible(false);
    if (m_ContinueButton) m_ContinueButton->SetVisible(false);
    g_CursorSet.SetCursor(-1);
  }
}

void CIntroScene::Skip() {
  if (m_Left) return;
  EndMovieMusic();
  g_SceneManager.SwitchScene(SCENE_MAIN_MENU, false);
  m_Left = true;
}

void CIntroScene::Release() {
  if (m_Movie) g_LayeredMovieLibrary.Release(m_Movie);
  m_Movie = nullptr;
  // Covers a scene released before any exit was taken, such as after a failed Init. After an
  // ordinary skip it does nothing.
  Skip();
  CBaseScene::Release();
}
