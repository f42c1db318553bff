// The hidden-object scene's game: the in-game controller and the scene
// editor behind the scene's calls.
#include <memory>

#include "app/HidingObjectsScene.h"
#include "world/SceneEditor.h"

namespace {

// The controller's load, update and drawing are not reachable from here;
// its fader is kept so that the hand-over runs as it will with it.
class CControllerSceneGame final : public IHidingSceneGame {
 public:
  void Load(std::stop_token /*stop*/) override {}
  void InitEditor() override { m_Editor.Init(); }
  CBlackBlender& Fader() override { return m_Fader; }
  void Update(float /*dt*/) override {}
  void UpdateEditor(float dt) override { m_Editor.Update(dt); }
  void RenderEditor() override { m_Editor.Render(); }
  void Render() override {}
  void RenderWorld() override {}
  void RenderCurrentGameOverlay() override {}
  void RenderCursorAndShade() override {}
  void RenderBetweenGui() override {}
  void RenderSceneExtras() override {}
  void ClearGameDrawables() override {}
  void Leave() override {}
  void ReleaseEditorResources() override { m_Editor.ReleaseResources(); }
  bool HasActiveSubGame() override { return false; }
  bool WantsDimming() override { return false; }

 private:
  CBlackBlender m_Fader;
  CSceneEditor m_Editor;
};

}  // namespace

std::unique_ptr<IHidingSceneGame> MakeControllerSceneGame() {
  return std::make_unique<CControllerSceneGame>();
}
