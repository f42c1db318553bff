// A scene shell for the start-up and callback tests: a recording splash
// scene that can ask for dimming, and the screen and camera calls, each
// noted by name in order.
#pragma once

#include <string>
#include <vector>

#include "app/SceneShell.h"

// Stands in for the scene shell by putting itself into g_SceneShell for its lifetime and noting
// calls by name in order. Tests steer its answers through the public fields and read the record
// with Count or from calls. The previous shell comes back on destruction, so nested recorders have
// to end in reverse order of their creation.
class SceneShellRecorder : public ISceneShell {
 public:
  SceneShellRecorder() : m_Previous(g_SceneShell) { g_SceneShell = this; }
  ~SceneShellRecorder() override { g_SceneShell = m_Previous; }
  SceneShellRecorder(const SceneShellRecorder&) = delete;
  SceneShellRecorder& operator=(const SceneShellRecorder&) = delete;

  bool SwitchToSplash() override {
    Note("SwitchToSplash");
    // The call is noted even when the answer is false, so Count tells tries, not successes.
    return splashMade;
  }
  void RequestMainMenu() override { Note("RequestMainMenu"); }
  void Update(float) override { Note("Update"); }
  void UpdateWhileLoading(float) override { Note("UpdateWhileLoading"); }
  // Queries and the control selection are answered from the fields without a note, so they don't
  // disturb expectations on the order of calls.
  bool WantsDimming() override { return wantsDimming; }
  void RenderBack() override { Note("RenderBack"); }
  void RenderMiddle() override { Note("RenderMiddle"); }
  void RenderOverlay() override { Note("RenderOverlay"); }
  void RenderFront() override { Note("RenderFront"); }
  void RenderBetweenGui() override { Note("RenderBetweenGui"); }
  void RenderTop() override { Note("RenderTop"); }
  void RenderLoading() override { Note("RenderLoading"); }
  void OnDeviceLost() override { Note("OnDeviceLost"); }
  void OnDeviceRestored() override { Note("OnDeviceRestored"); }
  void ReleaseScene() override { Note("ReleaseScene"); }
  CBaseGui* SelectedControl() override { return selected; }
  void SelectControl(CBaseGui* control) override { selected = control; }
  void ApplyScreenSize() override { Note("ApplyScreenSize"); }
  void UpdateScreenScaling() override { Note("UpdateScreenScaling"); }
  void DrawBorderBars() override { Note("DrawBorderBars"); }
  bool HasBorderBars() override { return bars; }
  float RightBarLeft() override { return rightBarLeft; }
  void UpdateCamera() override { Note("UpdateCamera"); }

  // Matches the whole name, so "Update" does not count "UpdateWhileLoading" or "UpdateCamera".
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }

  std::vector<std::string> calls;
  bool splashMade = true;
  bool wantsDimming = false;
  bool bars = false;
  float rightBarLeft = 0.0f;
  CBaseGui* selected = nullptr;

 private:
  void Note(const char* call) { calls.emplace_back(call); }
  // Not owned: the recorder only keeps the pointer to put it back.
  ISceneShell* m_Previous;
};
