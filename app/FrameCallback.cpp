/*
 * Drives one frame, and the order of its steps matters. A finished loader is joined early, and
 * until g_SceneReady is set the frame ends after the scene shell's loading step. Once ready, keys
 * go to the interface, the developer helpers work on the control under the mouse, and the media
 * managers, interface, hints and scene advance by the same frame time. Flags filled during the
 * interface update are there for the steps after it.
 */
#include "app/FrameCallback.h"

#include "app/DeveloperKeys.h"
#include "app/EscapeKey.h"
#include "app/LoaderThread.h"
#include "app/RenderCallbacks.h"
#include "app/SceneShell.h"
#include "app/SingleInstance.h"
#include "app/StartupGlobals.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/ProfileManager.h"
#include "dialogs/HintManager.h"
#include "engine/ControlList.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/SceneState.h"
#include "engine/ScreenSize.h"
#include "engine/WideFormat.h"
#include "gui/BaseGui.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/AnimationLibrary.h"
#include "media/BackScreen.h"
#include "media/GuiMutex.h"
#include "media/LightManager.h"
#include "media/MutexGuard.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "platform/window/PlatWindow.h"
#include "world/controller/LevelMode.h"

namespace {

constexpr int kReturn = 13, kEscape = 27, kShift = 16, kAlt = 18;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kRightButton = 2;

void ToggleFullScreen() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  profile->options.full_screen = profile->options.full_screen ? 0 : 1;
}

// Developer mode: the right button picks the control under the mouse, the
// arrows move it (with its home). Answers the control the developer text
// describes: the selected one, else the one under the mouse.
CBaseGui* PlaceDeveloperControl(CBaseGui* hit) {
  if (!g_SceneShell) return hit;
  if (hit && g_CheatsOn && g_Engine->Input_IsKeyHeld(kRightButton))
    g_SceneShell->SelectControl(hit);
  CBaseGui* selected = g_SceneShell->SelectedControl();
  if (!selected) return hit;
  // The step is per frame and not scaled by time: at 60 frames per second a held arrow moves the
  // control 60 units a second with Shift and 1.8 without.
  const float step = g_Engine->Input_IsKeyHeld(kShift) ? 1.0f : 0.03f;
  engVector move;
  if (g_Engine->Input_IsKeyHeld(kLeft)) move.x -= step;
  if (g_Engine->Input_IsKeyHeld(kRight)) move.x += step;
  if (g_Engine->Input_IsKeyHeld(kUp)) move.y -= step;
  if (g_Engine->Input_IsKeyHeld(kDown)) move.y += step;
  if (move.x != 0.0f || move.y != 0.0f) {
    // Home and position shift by the same amount, so the control keeps its offset from its home.
    selected->SetHome(selected->GetHome() + move);
    const engVector at = selected->GetPos() + move;
    selected->Move(at.x, at.y);
  }
  return selected;
}

void ShowDeveloperText(CBaseGui* control) {
  auto* text = dynamic_cast<CText*>(
      g_GuiManager.GetDialog(g_GuiManager.GetCurrentLayer(), "text_debug_gui_int"));
  if (!text) return;
  text->SetVisible(control != nullptr);
  text->SetEnabled(control != nullptr);
  if (!control) return;
  // The coordinates are cut to whole numbers below: 12.97 shows as 12, so the small step shows
  // only when it crosses a whole unit.
  const engVector at = control->GetPos();
  // The name is narrow (UTF-8): %hs, not the wide %s.
  text->SetText(FormatWideText(u"Debug Gui: %hs, coord X: %d, Y: %d", control->GetName().c_str(),
                               static_cast<int>(at.x), static_cast<int>(at.y)));
}

// Runs the step with engine input enabled, as it was before afterwards.
template <class Step>
void WithInputEnabled(Step step) {
  const bool enabled = g_Engine->Input_IsEnabled();
  g_Engine->Input_SetEnabled(true);
  step();
  g_Engine->Input_SetEnabled(enabled);
}

void ShowResolutionNotice() {
  if (g_ResolutionNoticeShown || g_GuiManager.GetCurrentLayer() != GL_MAIN_MENU) return;
  // One side too small is enough: 1024 by 600 gets the notice, 1280 by 1024 does not.
  if (g_DesktopWidth >= 1024 && g_DesktopHeight >= 768) return;
  auto* notice = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_MAIN_MENU, "screen_resolution"));
  // Leaving here keeps g_ResolutionNoticeShown clear, so a later frame tries again.
  if (!notice || notice->IsEnabled()) return;
  notice->Show();
  g_ResolutionNoticeShown = true;
}

void UpdateCursorStyles(float dt) {
  for (int id : g_StartupAnimations) g_AnimationLibrary.Update(id, dt);
  for (int id : g_StartupEmitters) g_ParticleManager.UpdateEmitter(dt, id);
}

}  // namespace

bool ForwardKeysToGui() {
  if (!g_SceneReady) return false;
  // Zero means no character or key this frame; both can go out in the same frame.
  if (const int chr = g_Engine->Input_GetChar()) g_GuiManager.OnChar(chr);
  if (const int key = g_Engine->Input_GetKey()) g_GuiManager.OnKey(key);
  return false;
}

bool FrameFunc() {
  // Another start asked for this window.
  if (g_SingleInstance.TakeRaiseRequest())
    platRaiseWindow(g_Engine->System_GetStateHwnd(STATE_HWND));

  g_ShowCursor = true;
  UpdateDeveloperKeys();
  if (g_SceneClickReleased) g_SceneClickEnabled = true;
  if (g_Engine->Input_IsKeyHeld(kAlt) && g_Engine->Input_KeyWentUp(kReturn)) ToggleFullScreen();
  if (!g_GuiManager.GetActiveDialog())
    g_GuiManager.SetActiveDialog(g_GuiManager.GetTopModalDialog());
  // A finished loader is joined here: this runs before the loading step.
  if (g_SceneLoaded.load(std::memory_order_acquire) && g_LoaderThread.IsHeld()) {
    // The acquire load pairs with the release store in LoaderThreadProc, and the join comes before
    // g_SceneReady is set so that no step below runs beside the loader.
    g_LoaderThread.Join();
    g_SceneReady = 1;
  }

  g_MouseOverButton = false;
  g_PendingCursor = 0;
  const float dt = g_Engine->Timer_GetFrameDelta();
  {
    // The scene loader may show a dialog, which sets the cursor, meanwhile.
    CMutexGuard guard(*g_GuiMutex);
    g_CursorSet.SetCursor(CUR_DEFAULT);
    g_CursorSet.Update(dt);
  }

  // While loading, the frame ends here, so keys, Escape, interface and sound steps are all left
  // out.
  if (!g_SceneReady) {
    if (g_SceneShell) g_SceneShell->UpdateWhileLoading(dt);
    return false;
  }

  if (ForwardKeysToGui()) return true;
  float mouseX = 0.0f, mouseY = 0.0f;
  GetMousePos(&mouseX, &mouseY);
  CBaseGui* hit = nullptr;
  g_GuiManager.HitTest(mouseX, mouseY, g_GuiManager.GetCurrentLayer(), &hit);
  ShowDeveloperText(PlaceDeveloperControl(hit));

  if (g_SceneShell) g_SceneShell->UpdateCamera();
  g_BackScreen.UpdateParticles(dt);
  g_AnimationLibrary.UpdateAll(dt);
  g_LightManager.UpdateAll(dt);
  g_BackScreen.backLayer.Update();
  // Emptied just before the interface update, so the names it collects stay readable for the hints
  // and the scene below.
  g_ClickedButtons.clear();
  WithInputEnabled([dt] { g_GuiManager.Update(dt); });
  g_ParticleManager.UpdateAll(dt);
  g_HintManager.Update(dt);
  if (g_SceneShell) g_SceneShell->Update(dt);
  if (g_HasFocus) g_SoundManager.Update(dt);
  ShowResolutionNotice();

  bool escape = false;
  // Read with input enabled, so Escape still gets through while the engine's input is switched
  // off.
  WithInputEnabled([&escape] { escape = g_Engine->Input_KeyWentDown(kEscape); });
  if (escape) OnEscapeKey();

  UpdateCursorStyles(dt);
  // Cleared at the end, so that the steps above see the flag for one full frame; a frame that ends
  // early while loading keeps it.
  g_DevKeyM = false;
  return false;
}
