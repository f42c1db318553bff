// The seam between the program's start-up and callbacks and the scene
// manager, the screen scaling and the camera: the calls they make of those,
// in the order the frame makes them. The scene manager installs its driver;
// tests install recording ones. Without one there is no scene, the screen
// keeps the engine's size and nothing scrolls.
#pragma once

class CBaseGui;

class ISceneShell {
 public:
  virtual ~ISceneShell() = default;

  // Scene manager: the splash scene switched in at once (false when it could
  // not be created), the main menu after the delayed switch.
  [[nodiscard]] virtual bool SwitchToSplash() = 0;
  virtual void RequestMainMenu() = 0;
  virtual void Update(float dt) = 0;
  virtual void UpdateWhileLoading(float dt) = 0;
  // The current scene asks for dimming; false without a scene.
  virtual bool WantsDimming() = 0;
  virtual void RenderBack() = 0;
  virtual void RenderMiddle() = 0;
  virtual void RenderOverlay() = 0;
  virtual void RenderFront() = 0;
  virtual void RenderBetweenGui() = 0;
  virtual void RenderTop() = 0;
  virtual void RenderLoading() = 0;
  virtual void OnDeviceLost() = 0;
  virtual void OnDeviceRestored() = 0;
  // At shutdown: the current scene releases what it holds.
  virtual void ReleaseScene() = 0;
  // The control developer mode selected (cleared by every scene switch).
  virtual CBaseGui* SelectedControl() = 0;
  virtual void SelectControl(CBaseGui* control) = 0;

  // Screen size and full-screen scaling: the engine screen size applied,
  // the transform and bars recomputed (each rendered frame), both bars drawn.
  virtual void ApplyScreenSize() = 0;
  virtual void UpdateScreenScaling() = 0;
  virtual void DrawBorderBars() = 0;
  // Whether the bars have any extent (drawn in the full frame only then).
  virtual bool HasBorderBars() = 0;
  // The right bar's left edge in logical units, 0 without bars.
  virtual float RightBarLeft() = 0;

  // The camera's scroll for this frame.
  virtual void UpdateCamera() = 0;
};

// The installed driver, or null.
extern ISceneShell* g_SceneShell;
