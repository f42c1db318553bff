/*
 * Runs the hidden-object scene in two phases. Init sets up the loading screen and the interface,
 * clears the shared load state and starts LoaderThreadProc, which loads the game, sets up the
 * editor and then sets g_SceneLoaded. Meanwhile RenderLoading draws the progress, which is read
 * under g_GraphicsLock. After the thread is joined and g_SceneReady is set, updates and drawing go
 * to m_Game. Release stops a loader still running before it takes anything apart.
 */
#include "app/HidingObjectsScene.h"

#include <algorithm>
#include <utility>

#include "app/LoaderThread.h"
#include "app/player/MainResources.h"
#include "dialogs/HintManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Mutex.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/SceneState.h"
#include "engine/ViewTransform.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "media/AnimationLibrary.h"
#include "media/BackScreen.h"
#include "media/GuiEventRegistry.h"
#include "media/MutexGuard.h"
#include "world/ControllerState.h"
#include "world/LoadProgress.h"
#include "xml/GameParams.h"

std::string g_HidingSceneScript;

namespace {

engQuadSprite* MainSprite(const char* name) {
  return g_MainResources ? g_MainResources->GetSprite(name) : nullptr;
}

void SetLoadingBackground() {
  if (!g_MainResources) return;
  g_BackScreen.backLayer.Setup(MainSprite("spt_loading_back"), nullptr, 0, nullptr);
  g_BackScreen.backLayer.SetTexture(g_MainResources->GetTexture("tex_back_loading"));
}

void ResetLoadProgress() {
  const CMutexGuard guard(*g_GraphicsLock);
  g_LoadProgress.fill(0.0f);
}

void RestartAnimation(int id, bool* playing) {
  // An id of -1 means no animation, and the playing flag is then left as it was.
  if (id == -1) return;
  g_AnimationLibrary.Stop(id);
  *playing = g_AnimationLibrary.Play(id, true, false, false);
}

}  // namespace

int LoaderThreadProc(CHidingObjectsScene* scene, std::stop_token stop) {
  IHidingSceneGame& game = scene->GetGame();
  // The load moves the bar as it goes (world/LoadProgress.h); the editor's
  // set-up ends it.
  game.Load(stop);
  // A stop leaves g_SceneLoaded clear, so the join is left to StopLoader.
  if (stop.stop_requested()) return 1;
  game.InitEditor();
  if (stop.stop_requested()) return 1;
  SetLoadPart(2, 20.0f);
  // This store comes last: a thread that reads true with acquire also sees everything the load
  // wrote before it.
  g_SceneLoaded.store(true, std::memory_order_release);
  return 1;
}

void OnSceneFaderShown(void* /*sender*/, void* context) {
  // The context must be the scene pointer that Init passed to Subscribe; the cast checks nothing.
  static_cast<CHidingObjectsScene*>(context)->OnFaderShown();
}

CHidingObjectsScene::CHidingObjectsScene(std::unique_ptr<IHidingSceneGame> game)
    : m_Game(game ? std::move(game) : MakeControllerSceneGame()) {}

CHidingObjectsScene::~CHidingObjectsScene() { StopLoader(); }

bool CHidingObjectsScene::Init(const char* resourceScript) {
  // The scene runs without its own resource set as well.
  (void)CBaseScene::Init(resourceScript);
  {
    const CMutexGuard guard(*g_GraphicsLock);
    g_LoadProgress[0] = 0.0f;
  }
  SetLoadingBackground();
  // A null script is kept as an empty string, as a std::string cannot be assigned from null.
  g_HidingSceneScript = resourceScript ? resourceScript : "";
  m_BackLoading = MainSprite("spt_back_loading");
  m_Canvas = MainSprite("spt_canvas_loading");
  m_CanvasOver = MainSprite("spt_canvas_loading_over");
  m_CanvasLine = MainSprite("spt_canvas_loading_line");
  m_LoadingCursor = MainSprite("spt_loading_cursor");

  (void)m_Fader.Clear();  // before the main resources the veil keeps its level
  m_Fader.Start(true, true, false, nullptr);
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &m_Fader, this,
                               OnSceneFaderShown);
  // Without its interface file the story has no interface; the load goes on.
  (void)g_GuiManager.LoadLayer(GL_HIDING);
  if (CBaseGui* exitDialog = g_GuiManager.GetDialog(GL_HIDING, "exit_dialog"))
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, exitDialog, this,
                                 QuitOnDialogOk);
  g_HintManager.BindSplashButtons();
  (void)CBaseGameInitializatorScene::Init(g_HidingSceneScript.c_str());
  // Set again in case the back layer has no background after the base set-up.
  if (!g_BackScreen.backLayer.background) SetLoadingBackground();

  ResetLoadProgress();
  // Both flags are cleared before the thread starts; done later, this could wipe out the loader's
  // own true, and the load would never count as finished.
  g_SceneLoaded.store(false, std::memory_order_release);
  g_SceneReady = 0;
  // The controller's fader is set before the load starts, which runs on the
  // controller from then on.
  (void)m_Game->Fader().Clear();
  m_Game->Fader().Start(true, true, false, nullptr);
  m_Loading = true;
  g_LoaderThread.Start([this](std::stop_token stop) { (void)LoaderThreadProc(this, stop); });

  if (!g_GameParams.add_to_loading_anim.empty()) {
    m_LoadingAnimation = g_AnimationLibrary.Create(g_GameParams.add_to_loading_anim.c_str());
    RestartAnimation(m_LoadingAnimation, &m_AnimationPlaying);
  }
  g_HidingSceneActive = true;
  return true;
}

void CHidingObjectsScene::StopLoader() {
  // A scene that started no loader ends here, so it cannot stop a load that is not its own; the
  // destructor's call after Release ends here too.
  if (!m_Loading) return;
  m_Loading = false;
  // The frame callback or shutdown may have joined it already.
  if (g_LoaderThread.IsHeld()) g_LoaderThread.Stop();
}

void CHidingObjectsScene::LateUpdate(float dt) {
  // FrameFunc makes the same test; IsHeld keeps a thread that was joined there from being joined
  // again.
  if (g_SceneLoaded.load(std::memory_order_acquire) && g_LoaderThread.IsHeld()) {
    g_LoaderThread.Join();
    m_Loading = false;
    if (CBaseGui* locations = g_GuiManager.GetDialog(GL_HIDING, "global_map_dialog_locations"))
      locations->Update(dt);
    m_Fader.Start(false, false, false, nullptr);
  }
  m_Game->Fader().Update(dt);
  m_Fader.Update(dt);
  if (m_LoadingAnimation != -1) {
    g_AnimationLibrary.Update(m_LoadingAnimation, dt);
    // The flag belongs to the library and tells of its last Update, so it is read before another
    // animation is updated.
    if (g_AnimationLibrary.LastUpdateFinished) {
      g_AnimationLibrary.Deactivate(m_LoadingAnimation);
      m_AnimationPlaying = false;
      RestartAnimation(m_LoadingAnimation, &m_AnimationPlaying);
    }
  }
}

void CHidingObjectsScene::OnFaderShown() {
  m_Fader.Reset();
  g_SceneReady = 1;
}

float CHidingObjectsScene::LoadingProgress() {
  float sum = 0.0f;
  {
    // The loader moves the parts meanwhile, so they are summed under the lock.
    const CMutexGuard guard(*g_GraphicsLock);
    for (float part : g_LoadProgress) sum += part;
  }
  return std::clamp(sum, 0.0f, 100.0f);
}

void CHidingObjectsScene::RenderLoading() {
  if (m_BackLoading) m_BackLoading->Render(0.0f, 0.0f);
  g_ViewTransform.offsetX = 0.0f;
  g_ViewTransform.offsetY = 0.0f;
  const engVector at = g_GameParams.loading_position;
  const engVector line{at.x + g_GameParams.delta_status.x, at.y + g_GameParams.delta_status.y};
  if (m_Canvas) m_Canvas->Render(at.x, at.y);
  const float progress = LoadingProgress();
  float visible = 0.0f;
  if (m_CanvasLine) {
    engQuadSprite& bar = *m_CanvasLine;
    const float fullWidth = bar.width;
    visible = fullWidth * progress / 100.0f;
    // The bar is cut to its loaded part: a width of 400 at 25 percent draws 100. The full width is
    // put back after drawing, as the next frame reads bar.width again and would otherwise cut the
    // already shortened bar.
    bar.SetTextureRect(bar.texX, bar.texY, visible, bar.height);
    bar.Render(line.x, line.y);
    bar.SetTextureRect(bar.texX, bar.texY, fullWidth, bar.height);
  }
  if (m_CanvasOver) m_CanvasOver->Render(at.x, at.y);
  if (m_LoadingCursor && m_CanvasLine) {
    // The hot spot slides from the cursor's left edge at 0 percent to its right edge at 100, so
    // the cursor stays within the bar's length. A cursor 40 wide has it at 10 when the load is at
    // 25 percent.
    m_LoadingCursor->hotX = progress * m_LoadingCursor->width / 100.0f;
    m_LoadingCursor->Render(line.x + visible - m_CanvasLine->hotX, line.y);
  }
  m_Fader.Render();
  if (m_AnimationPlaying)
    g_AnimationLibrary.Render(m_LoadingAnimation, g_GameParams.loading_anim_pos.x,
                              g_GameParams.loading_anim_pos.y, 0.0f, nullptr, nullptr);
}

void CHidingObjectsScene::Update(float dt) {
  CBaseScene::Update(dt);
  m_Game->Update(dt);
  m_Game->UpdateEditor(dt);
}

void CHidingObjectsScene::RenderMiddle() {
  // Later calls draw over earlier ones: the overlay and the editor lie under the base scene's
  // middle layer, the world and the cursor over it.
  m_Game->RenderCurrentGameOverlay();
  m_Game->RenderEditor();
  CBaseScene::RenderMiddle();
  m_Game->RenderWorld();
  m_Game->RenderCursorAndShade();
}

void CHidingObjectsScene::RenderTop() { m_Game->Fader().Render(); }

void CHidingObjectsScene::RenderBetweenGui() { m_Game->RenderBetweenGui(); }

void CHidingObjectsScene::RenderFront() { m_Game->Render(); }

void CHidingObjectsScene::RenderOverlay() {
  m_Game->RenderCursorAndShade();
  m_Game->RenderSceneExtras();
}

void CHidingObjectsScene::Release() {
  // The load is stopped and joined first: nothing below may run beside it,
  // and the interface layer it looks into goes with the base release.
  const bool wasLoading = g_SceneReady == 0;
  StopLoader();
  // The drawables are cleared while the games, which Leave frees, still exist.
  m_Game->ClearGameDrawables();
  m_Game->Leave();
  CBaseGameInitializatorScene::Release();
  m_Game->ReleaseEditorResources();
  if (m_LoadingAnimation != -1) (void)g_AnimationLibrary.Release(m_LoadingAnimation, true);
  m_AnimationPlaying = false;
  g_HidingSceneActive = false;
  // A scene left before its load ended must not leave the next one in the
  // loading state.
  if (wasLoading) g_SceneReady = 1;
}
