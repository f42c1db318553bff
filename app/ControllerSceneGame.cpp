// The hidden-object scene's game: the in-game controller and the scene
// editor behind the scene's calls.
#include <cassert>
#include <memory>

#include "app/HidingObjectsScene.h"
#include "engine/SceneState.h"
#include "engine/ServiceTrace.h"
#include "world/controller/GameController.h"
#include "world/controller/SceneEditor.h"

namespace {

// The main thread reads the running game (g_CurrentGame and its kin) without
// the loader's lock; that holds only while the scene is ready, since the
// loader writes them only before.
void ExpectSceneReady() { assert(g_SceneReady && "the running game is read while it loads"); }

class CControllerSceneGame final : public IHidingSceneGame {
 public:
  void Load(std::stop_token stop) override {
    TraceService("controller", EServiceCall::Created);
    m_Controller.Load(stop);
  }
  void InitEditor() override { m_Editor.Init(); }
  CBlackBlender& Fader() override { return m_Controller.fader; }
  void Update(float dt) override {
    TraceService("controller", EServiceCall::Updated);
    ExpectSceneReady();
    m_Controller.Update(dt);
  }
  void UpdateEditor(float dt) override { m_Editor.Update(dt); }
  void RenderEditor() override { m_Editor.Render(); }
  void Render() override {
    TraceService("controller", EServiceCall::Drawn);
    ExpectSceneReady();
    m_Controller.Render();
  }
  void RenderWorld() override {
    ExpectSceneReady();
    m_Controller.RenderWorld();
  }
  void RenderCurrentGameOverlay() override {
    ExpectSceneReady();
    m_Controller.RenderCurrentGameOverlay();
  }
  void RenderCursorAndShade() override {
    ExpectSceneReady();
    m_Controller.RenderCursorAndShade();
  }
  void RenderBetweenGui() override {
    ExpectSceneReady();
    m_Controller.RenderBetweenGui();
  }
  void RenderSceneExtras() override {
    ExpectSceneReady();
    m_Controller.RenderSceneExtras();
  }
  void ClearGameDrawables() override { m_Controller.ClearGameDrawables(); }
  void Leave() override {
    TraceService("controller", EServiceCall::Released);
    m_Controller.Leave();
  }
  void ReleaseEditorResources() override { m_Editor.ReleaseResources(); }
  bool HasActiveSubGame() override { return false; }
  bool WantsDimming() override { return false; }

 private:
  CGameController m_Controller;
  CSceneEditor m_Editor;
};

}  // namespace

std::unique_ptr<IHidingSceneGame> MakeControllerSceneGame() {
  return std::make_unique<CControllerSceneGame>();
}
