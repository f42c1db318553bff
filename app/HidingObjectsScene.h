// The story's scene: loads the current location on the loader thread behind
// a loading screen (bar, bar cursor, looping animation), hands over through
// its fader once the load is done, and then forwards its update and drawing
// to the in-game controller and the scene editor.
#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "app/InitializatorScenes.h"
#include "media/BlackBlender.h"
#include "world/ControllerState.h"

class engQuadSprite;

// What the scene drives of the in-game controller and the scene editor.
// Load runs on the loader thread; everything else on the main thread, and
// never while the load runs.
class IHidingSceneGame {
 public:
  virtual ~IHidingSceneGame() = default;
  // The controller's load; it looks at stop between its steps and ends
  // early when a stop is requested.
  virtual void Load(std::stop_token stop) = 0;
  // The editor's set-up after the load (loader thread).
  virtual void InitEditor() = 0;
  // The controller's own fader.
  virtual CBlackBlender& Fader() = 0;
  virtual void Update(float dt) = 0;
  virtual void UpdateEditor(float dt) = 0;
  virtual void RenderEditor() = 0;
  virtual void Render() = 0;
  virtual void RenderWorld() = 0;
  virtual void RenderCurrentGameOverlay() = 0;
  virtual void RenderCursorAndShade() = 0;
  virtual void RenderBetweenGui() = 0;
  // The current game's extra pass over the interface.
  virtual void RenderSceneExtras() = 0;
  virtual void ClearGameDrawables() = 0;
  // Stops the preloader, frees the games and the location.
  virtual void Leave() = 0;
  virtual void ReleaseEditorResources() = 0;
  virtual bool HasActiveSubGame() = 0;
  virtual bool WantsDimming() = 0;
};

// The controller and the editor of the running game.
std::unique_ptr<IHidingSceneGame> MakeControllerSceneGame();

// g_HidingSceneActive (world/ControllerState.h): true between the scene's
// Init and its Release; the in-game flow starts a level only while it is set.
// The resource script the scene was made with.
extern std::string g_HidingSceneScript;

class CHidingObjectsScene : public CBaseGameInitializatorScene {
 public:
  // The game it drives (the controller's unless given).
  explicit CHidingObjectsScene(std::unique_ptr<IHidingSceneGame> game = nullptr);
  // Stops a loader still running for this scene.
  ~CHidingObjectsScene() override;

  // Starts the loader thread; always true.
  [[nodiscard]] bool Init(const char* resourceScript) override;
  void Update(float dt) override;
  void RenderMiddle() override;
  void RenderTop() override;
  void RenderBetweenGui() override;
  void RenderFront() override;
  void RenderOverlay() override;
  // Stops the loader (cancel request, join) before the controller leaves.
  void Release() override;
  // While loading: a finished loader is joined and the fader darkens toward
  // the hand-over; both faders and the loading animation advance.
  void LateUpdate(float dt) override;
  void RenderLoading() override;
  bool HasActiveSubGame() override { return m_Game->HasActiveSubGame(); }
  bool WantsDimming() override { return m_Game->WantsDimming(); }

  // The hand-over once the scene's fader has covered the screen.
  void OnFaderShown();
  // The sum of the load's percentages, 0 to 100.
  static float LoadingProgress();

  const CBlackBlender& GetFader() const { return m_Fader; }
  CBlackBlender* SceneFader() override { return &m_Fader; }
  IHidingSceneGame& GetGame() const { return *m_Game; }

 private:
  void StopLoader();

  CBlackBlender m_Fader;
  int m_LoadingAnimation = -1;
  bool m_AnimationPlaying = false;
  std::unique_ptr<IHidingSceneGame> m_Game;
  engQuadSprite* m_BackLoading = nullptr;
  engQuadSprite* m_Canvas = nullptr;
  engQuadSprite* m_CanvasOver = nullptr;
  engQuadSprite* m_CanvasLine = nullptr;
  engQuadSprite* m_LoadingCursor = nullptr;
  bool m_Loading = false;  // this scene's loader was started and not yet joined
};

// The loader thread's work: the controller's load, the editor's set-up,
// then g_SceneLoaded. A stopped load leaves the flag clear. Returns 1.
int LoaderThreadProc(CHidingObjectsScene* scene, std::stop_token stop);

// GUI event callback of the scene fader's covered event (context: the
// scene): the fader is reset and g_SceneReady set.
void OnSceneFaderShown(void* sender, void* context);
