/*
 * Forwards the calls of the ISceneShell interface to the global scene manager, the screen scaling
 * functions and the camera. The driver holds no state of its own: scenes live in g_SceneManager,
 * and the bars it tests are g_LeftBar and g_RightBar, which UpdateScreenScaling refills, so the
 * bar queries answer for the latest scaling update. InstallSceneShellDriver publishes the one
 * instance through g_SceneShell.
 */
#include "app/SceneShellDriver.h"

#include "games/Camera.h"
#include "app/SceneManager.h"
#include "app/SceneShell.h"
#include "app/ScreenScaling.h"
#include "app/player/DeveloperFlags.h"
#include "engine/ScreenSize.h"

namespace {

class SceneShellDriver final : public ISceneShell {
 public:
  bool SwitchToSplash() override {
    // A null scene from SwitchScene is reported as failure here; RequestMainMenu passes false and
    // drops the result.
    return g_SceneManager.SwitchScene(SCENE_SPLASH, true) != nullptr;
  }
  void RequestMainMenu() override { g_SceneManager.SwitchScene(SCENE_MAIN_MENU, false); }
  void Update(float dt) override { g_SceneManager.Update(dt); }
  void UpdateWhileLoading(float dt) override { g_SceneManager.UpdateWhileLoading(dt); }
  bool WantsDimming() override {
    CBaseScene* scene = g_SceneManager.GetScene();
    return scene && scene->WantsDimming();
  }
  void RenderBack() override { g_SceneManager.RenderBack(); }
  void RenderMiddle() override { g_SceneManager.RenderMiddle(); }
  void RenderOverlay() override { g_SceneManager.RenderOverlay(); }
  void RenderFront() override { g_SceneManager.RenderFront(); }
  void RenderBetweenGui() override { g_SceneManager.RenderBetweenGui(); }
  void RenderTop() override { g_SceneManager.RenderTop(); }
  void RenderLoading() override { g_SceneManager.RenderLoading(); }
  void OnDeviceLost() override { g_SceneManager.OnDeviceLost(); }
  void OnDeviceRestored() override { g_SceneManager.OnDeviceRestored(); }
  void ReleaseScene() override { g_SceneManager.ReleaseScene(); }
  CBaseGui* SelectedControl() override { return g_DevSelectedControl; }
  void SelectControl(CBaseGui* control) override { g_DevSelectedControl = control; }

  // The leading :: is needed: without it the name finds this member again and the call recurses
  // without end.
  void ApplyScreenSize() override { ::ApplyScreenSize(); }
  void UpdateScreenScaling() override { ::UpdateScreenScaling(); }
  void DrawBorderBars() override {
    for (const TScreenBar* bar : {&g_LeftBar, &g_RightBar}) {
      if (HasExtent(*bar)) ::DrawBorderBars(bar->x1, bar->y1, bar->x2, bar->y2);
    }
  }
  bool HasBorderBars() override { return HasExtent(g_LeftBar) || HasExtent(g_RightBar); }
  // Zero means no right bar, since a real one starts at the logical width, 1024 or 1280.
  float RightBarLeft() override { return HasExtent(g_RightBar) ? g_RightBar.x1 : 0.0f; }

  void UpdateCamera() override { g_Camera.Update(); }

 private:
  // Both sides must be positive, so the cleared bars of windowed mode and the zero-width bars of
  // an exact fit count as absent.
  static bool HasExtent(const TScreenBar& bar) { return bar.x2 > bar.x1 && bar.y2 > bar.y1; }
};

SceneShellDriver s_Driver;

}  // namespace

void InstallSceneShellDriver() {
  if (!g_SceneShell) g_SceneShell = &s_Driver;
}
