/*
 * Polls the developer keys once per call and turns them into global flags, some raised for a
 * single call and some toggled. A latch shared by the keys is tested before they are read and
 * renewed at the end, so a held key acts on the first call only.
 */
#include "app/DeveloperKeys.h"

#include "app/player/DeveloperFlags.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/WideFormat.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "platform/modules/VfsModule.h"

namespace {

constexpr int kTab = 9, kControl = 17, kAlt = 18;
constexpr int kF1 = 112, kF2 = 113, kF4 = 115, kF5 = 116, kF7 = 118, kF8 = 119, kF11 = 122;

bool Held(int key) { return g_Engine->Input_IsKeyHeld(key); }

bool DataFromPack() { return g_VfsModule && g_VfsModule->HasPack(); }

void ShowFps() {
  // The cast gives null both for a missing control and for one of another type.
  auto* fps = dynamic_cast<CText*>(g_GuiManager.GetDialog(g_GuiManager.GetCurrentLayer(), "fps"));
  if (!fps) return;
  fps->SetText(FormatWideText(u"FPS: %d", g_Engine->Timer_GetFps()));
  fps->SetVisible(g_ShowFpsText);
}

// The keys whose hold latches every developer key.
bool AnyLatchingKeyHeld() {
  for (int key = kF1; key <= kF11; ++key)
    if (Held(key)) return true;
  for (int key : {'H', 'J', 'L', 'M', 'S', 'F', 'A'})
    if (Held(key)) return true;
  return false;
}

}  // namespace

void UpdateDeveloperKeys() {
  if (!g_CheatsOn || !g_Engine) return;
  g_DevKeyF4 = g_DevKeyF5 = g_DevKeyJ = g_DevKeyF2 = g_DevKeyL = false;
  if (DataFromPack()) return;

  ShowFps();
  const bool altF = Held(kAlt) && Held('F');
  // Compares with the previous call, so holding Alt+F flips the text once.
  if (altF && !g_DevAltFHeld) g_ShowFpsText = !g_ShowFpsText;
  g_DevAltFHeld = altF;

  if (!g_DevKeysLatched) {
    if (Held(kF4)) g_DevKeyF4 = true;
    if (Held(kF5)) g_DevKeyF5 = true;
    // Tab needs the key-down event because it is not among the latching keys.
    if (g_Engine->Input_KeyWentDown(kTab)) g_DevToggleTab = !g_DevToggleTab;
    if (Held('J')) g_DevKeyJ = true;
    if (Held(kF2)) g_DevKeyF2 = true;
    if (Held(kF7)) g_DevToggleF7 = !g_DevToggleF7;
    if (Held(kF8)) g_DevToggleF8 = !g_DevToggleF8;
    if (Held('L')) g_DevKeyL = true;
    if (Held('M')) g_DevKeyM = true;
    if (Held('S') && Held(kControl)) g_ScreenshotRequested = true;
    if (Held('F')) g_DevToggleF = !g_DevToggleF;
    if (Held('A')) g_DevToggleA = !g_DevToggleA;
  }
  // Must come after the block above; set earlier, it would swallow the very press it records.
  g_DevKeysLatched = AnyLatchingKeyHeld();
}
