/*
 * Draws each frame and answers the engine's focus and device callbacks. RenderFunc builds the
 * picture from back to front: scene shell layers, controls, dimming, dialogs, cursor, then the
 * veil of an unfocused window. While g_SceneReady is false it draws only the loading picture, bars
 * and cursor. The dimming strength lives in g_DimAlpha, eased once a frame and shared with the
 * intro scene. Focus changes set g_HasFocus, which the veil and the intro movie read.
 */
#include "app/RenderCallbacks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "app/EscapeKey.h"
#include "app/RunLimits.h"
#include "app/SceneShell.h"
#include "app/StartupGlobals.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/ProfileManager.h"
#include "engine/ControlList.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/RenderTargetList.h"
#include "engine/SceneState.h"
#include "engine/ViewDrawing.h"
#include "gui/BaseGui.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "media/AnimationLibrary.h"
#include "media/BackScreen.h"
#include "media/GuiMutex.h"
#include "media/MutexGuard.h"
#include "media/ParticleManager.h"
#include "media/RenderConditionListener.h"
#include "platform/gfx/Device.h"
#include "platform/window/PlatClock.h"
#include "platform/window/PlatWindow.h"
#include "world/controller/LevelMode.h"
#include "xml/GameParams.h"

// Starts at -1, which matches no loaded style, so the first style followed always counts as a
// change.
int g_CursorAnimId = -1;
int g_CursorTrailEmitter = 0;

namespace {

namespace fs = std::filesystem;

constexpr int kMaxScreenshotTries = 1000;

CBaseGui* LayerControl(int layer, const char* name) { return g_GuiManager.GetDialog(layer, name); }

bool IsVisibleControl(const CBaseGui* control) { return control && control->IsVisible(); }

void ServeScreenshot() {
  if (!g_ScreenshotRequested) return;
  // Cleared before the attempt, so a failed shot isn't tried again on every frame.
  g_ScreenshotRequested = false;
  const fs::path file = ReserveScreenshotFile("ScreenShots", platGetTime());
  if (file.empty()) return;
  g_Engine->System_SaveScreenshot(file.c_str());
  // The engine tells why a shot was not written; its reserved name goes.
  std::error_code error;
  // An empty file is just the reservation. When the size can't be read, file_size answers its
  // maximum value, not 0, and nothing is removed.
  if (fs::file_size(file, error) == 0) fs::remove(file, error);
}

bool SceneWantsDimming() { return g_SceneShell && g_SceneShell->WantsDimming(); }

// One call of the scene shell, when one is installed.
template <class Call>
void Shell(Call call) {
  if (g_SceneShell) call(*g_SceneShell);
}

// Dimming behind modal dialogs, but not behind the ones that show the scene.
bool DimmingWanted() {
  if (g_ModalDialogs.empty()) return SceneWantsDimming();
  if (IsVisibleControl(LayerControl(GL_HIDING, "subsublocation_dlg"))) return false;
  const CXDialog* top = g_GuiManager.GetTopModalDialog();
  // Modal dialogs are open but none is visible on top: the dimming still holds.
  if (!top || !top->IsVisible()) return true;
  const std::string name = top->GetName();
  return name != "hint_obj_dialog" && name != "dialog_dialogs_obj" && name != "dialog_dialogs";
}

void EaseDimming(bool wanted) {
  // In this mode the alpha is frozen at its last value, neither rising nor fading.
  if (g_LevelMode == 3) return;
  float target = 0.0f, speed = 500.0f;
  // A scene's own dimming wins over a dialog's and comes slowly: 0 to 255 at 50 a second takes 5.1
  // seconds. A dialog's goes to black_alpha at 500 a second, and fading out from 255 takes about
  // half a second.
  if (wanted && SceneWantsDimming()) {
    target = 255.0f;
    speed = 50.0f;
  } else if (wanted) {
    target = g_GameParams.black_alpha;
  }
  MoveTowards(&g_DimAlpha, &target, speed);
}

void DrawDimOverlay() {
  if (!g_DimOverlay || g_DimAlpha == 0.0f) return;
  // Keeps the overlay's RGB and replaces its alpha: 0xFF102030 with g_DimAlpha 128.7 gives
  // 0x80102030. The alpha must stay within 0 to 255, or the cast and shift give a wrong colour.
  const uint32_t colour =
      (g_DimOverlay->quad.v[0].colour & 0x00FFFFFFu) | static_cast<uint32_t>(g_DimAlpha) << 24;
  DrawSpriteEx(g_DimOverlay, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &colour, nullptr);
}

void DrawBars() {
  Shell([](ISceneShell& shell) { shell.DrawBorderBars(); });
}

void DrawDeveloperText() {
  auto* text = LayerControl(g_GuiManager.GetCurrentLayer(), "text_debug_gui_int");
  if (text && text->IsVisible()) text->Render();
}

// In full screen with the drawn cursor the mouse stays on the picture.
void KeepMouseOnPicture(const TProfile* profile, engControlList& cursors, float& x, float& y) {
  if (!profile || !profile->options.full_screen || profile->options.system_cursor) return;
  // A right edge of 0 means no limit on that side.
  const float right = g_SceneShell ? g_SceneShell->RightBarLeft() : 0.0f;
  const float bottom = profile->options.wide_screen ? 800.0f : 768.0f;
  bool moved = false;
  if (right > 0.0f && x > right) {
    x = right - 1.0f;
    moved = true;
  }
  if (y > bottom) {
    // One pixel inside the edge: with a bottom of 768, a y of 900 becomes 767.
    y = bottom - 1.0f;
    moved = true;
  }
  if (!moved) return;
  // The engine, the cursor list and, by reference, DrawCursor's own x and y all get the new place,
  // so this frame already draws the cursor there.
  g_Engine->Input_SetMousePos(x, y);
  cursors.mouseX = x;
  cursors.mouseY = y;
}

bool InList(const std::vector<int>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size();
}

// The cursor style of the index: its animation restarts, and its emitter
// takes the trail over while the old one fades.
void FollowCursorStyle(int index) {
  // Without the second test the animation would be set back to frame 0 on every frame and never
  // advance.
  if (!InList(g_StartupAnimations, index) || g_StartupAnimations[size_t(index)] == g_CursorAnimId)
    return;
  g_CursorAnimId = g_StartupAnimations[size_t(index)];
  if (TAnimPlayState** state = g_AnimationLibrary.GetPlayState(g_CursorAnimId); state && *state) {
    (*state)->frame = 0;
    (*state)->sinceLastFrame = 0.0f;
  }
  if (!InList(g_StartupEmitters, index)) return;
  g_ParticleManager.Stop(g_CursorTrailEmitter, false);
  g_CursorTrailEmitter = g_StartupEmitters[size_t(index)];
  g_ParticleManager.Start(g_CursorTrailEmitter);
}

void DrawCursor(const TProfile* profile) {
  engControlList* cursors = g_CursorSet.GetControlList();
  if (!cursors) return;
  float x = 0.0f, y = 0.0f;
  g_Engine->Input_GetMousePos(&x, &y);
  // Comes before the g_ShowCursor test, so the mouse is held on the picture even while the cursor
  // is hidden.
  KeepMouseOnPicture(profile, *cursors, x, y);
  if (!g_ShowCursor) return;
  g_CursorSet.Render();
  const int index = g_CursorSet.GetCurrentCursor();
  if (!g_Engine->Input_IsMouseOver() || !profile || profile->options.system_cursor || index < 0)
    return;
  FollowCursorStyle(index);
  g_AnimationLibrary.Render(g_CursorAnimId, x, y, 0.0f, nullptr, nullptr);
  if (InList(g_StartupAnimations, index)) g_CursorAnimId = g_StartupAnimations[size_t(index)];
  const std::vector<engVector>& offsets = g_GameParams.Cursors_Particles_delta;
  // Every emitter is moved and drawn, not just the current one, so that a trail just stopped can
  // finish fading.
  for (size_t i = 0; i < g_StartupEmitters.size(); ++i) {
    engVector at{x, y};
    if (i < offsets.size()) at = at + offsets[i];
    g_ParticleManager.SetPosition(g_StartupEmitters[i], &at, true);
    g_ParticleManager.Render(g_StartupEmitters[i], nullptr, false);
  }
}

void DrawVeil() {
  if (g_HasFocus || !g_DimOverlay) return;
  // Alpha 0xAA is 170 of 255, about two thirds opaque.
  const uint32_t colour = (g_DimOverlay->quad.v[0].colour & 0x00FFFFFFu) | 0xAA000000u;
  DrawSpriteEx(g_DimOverlay, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &colour, nullptr);
}

void ClampTextureAddressing() {
  gfxDevice* device = g_Engine->Gfx_GetDevice();
  if (!device) return;
  // Clamping keeps filtering at a sprite's border from picking up texels of the texture's opposite
  // edge.
  device->SetSamplerState(0, gfxSamplerState::AddressU, GFX_ADDRESS_CLAMP);
  device->SetSamplerState(0, gfxSamplerState::AddressV, GFX_ADDRESS_CLAMP);
}

}  // namespace

fs::path ReserveScreenshotFile(const fs::path& folder, unsigned number) {
  std::error_code error;
  // The error isn't checked here; a folder that couldn't be made shows when the file is opened.
  fs::create_directories(folder, error);
  for (int tries = 0; tries < kMaxScreenshotTries; ++tries, ++number) {
    const fs::path file = folder / (std::to_string(number) + ".jpg");
    // O_EXCL makes the test for a free name and its creation one step, so an existing file is
    // never overwritten and two processes can't get the same name.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return file;
    }
    // Only a taken name leads to the next number: with 5000.jpg present, 5001.jpg is tried. Other
    // errors end the search at once.
    if (errno != EEXIST) {
      std::fprintf(stderr, "Can't save screenshot %s: %s\n", file.c_str(), std::strerror(errno));
      return {};
    }
  }
  std::fprintf(stderr, "Can't save screenshot: no free name in %s\n", folder.c_str());
  return {};
}

bool RenderFunc() {
  NoteFrameStarted();
  ServeScreenshot();
  // Decided before the scene draws, so a dialog opened by the calls below affects the dimming from
  // the next frame on.
  const bool dimming = DimmingWanted();
  if (!g_Engine->Gfx_BeginScene()) return false;
  g_Engine->Gfx_Clear(0);
  ClampTextureAddressing();
  Shell([](ISceneShell& shell) { shell.UpdateScreenScaling(); });

  if (!g_SceneReady) {
    Shell([](ISceneShell& shell) { shell.RenderLoading(); });
    DrawBars();
    if (g_ShowCursor) {
      // The scene loader may set the cursor meanwhile.
      CMutexGuard guard(*g_GuiMutex);
      g_CursorSet.Render();
    }
    g_Engine->Gfx_EndScene();
    NoteFrameShown();
    return false;
  }

  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  Shell([](ISceneShell& shell) { shell.RenderBack(); });
  g_BackScreen.backLayer.Render(false);
  Shell([](ISceneShell& shell) { shell.RenderMiddle(); });
  if (CBaseGui* hint = LayerControl(GL_HIDING, "hint_obj_dialog"); IsVisibleControl(hint))
    hint->Render();
  EaseDimming(dimming);
  Shell([](ISceneShell& shell) { shell.RenderOverlay(); });
  // Tested again here and below, so the interface isn't drawn if a shell call has cleared the flag
  // during this frame.
  if (g_SceneReady) g_GuiManager.RenderControls();
  DrawDimOverlay();
  Shell([](ISceneShell& shell) { shell.RenderFront(); });
  // The second pass also covers what RenderFront drew. Things below both passes are darkened
  // twice: with a black overlay at half alpha they keep a quarter of their brightness, the front
  // layer half.
  DrawDimOverlay();
  if (g_SceneReady) g_GuiManager.RenderDialogs(false);
  Shell([](ISceneShell& shell) { shell.RenderBetweenGui(); });
  if (g_SceneReady) g_GuiManager.RenderDialogs(true);
  // Applied before DrawCursor so that it shows in this frame. 0 means no request, so cursor 0
  // can't be asked for this way.
  if (g_PendingCursor != 0) g_CursorSet.SetCursor(g_PendingCursor);
  g_PendingCursor = 0;
  DrawDeveloperText();
  if (g_ShowObjectStateText)
    if (CBaseGui* state = LayerControl(GL_HIDING, "game_obj_state"); IsVisibleControl(state))
      state->Render();
  if (g_SceneShell && g_SceneShell->HasBorderBars()) DrawBars();
  DrawCursor(profile);
  Shell([](ISceneShell& shell) { shell.RenderTop(); });
  DrawVeil();
  g_Engine->Gfx_EndScene();
  NoteFrameShown();

  // Screen size and window mode are applied after Gfx_EndScene, not in the middle of a drawn
  // scene. Without a profile both stay as they are.
  if (const TProfile* current = g_ProfileManager.GetCurrentProfile()) {
    Shell([](ISceneShell& shell) { shell.ApplyScreenSize(); });
    g_Engine->System_SetStateBool(STATE_WINDOWED, !current->options.full_screen);
  }
  platSleep(1);
  return false;
}

bool FocusLostFunc() {
  g_HasFocus = false;
  g_Engine->Channel_PauseAll();
  // Only a loaded hidden-object scene opens its menu; other layers just lose sound and get the
  // veil.
  if (g_GuiManager.GetCurrentLayer() == GL_HIDING && g_SceneReady) ShowInGameMenu();
  return true;
}

bool FocusGainFunc() {
  g_HasFocus = true;
  g_Engine->Channel_ResumeAll();
  // The window layer gives the cursor in client pixels, which is what the
  // engine's mouse takes, wherever the window stands.
  int x = 0, y = 0;
  // The mouse may have moved while the window was inactive; if its position can't be had, the
  // engine keeps the old one.
  if (platGetCursorClientPos(g_Engine->System_GetStateHwnd(STATE_HWND), &x, &y))
    g_Engine->Input_SetMousePos(static_cast<float>(x), static_cast<float>(y));
  return true;
}

bool DeviceLostFunc() {
  NotifyListenersDeviceLost();
  Shell([](ISceneShell& shell) { shell.OnDeviceLost(); });
  return true;
}

bool GfxRestoreFunc() {
  NotifyListenersDeviceRestored();
  // Restored before the shell is told, so a scene that redraws into its render targets there finds
  // them restored.
  g_RenderTargets.Restore();
  Shell([](ISceneShell& shell) { shell.OnDeviceRestored(); });
  return true;
}
