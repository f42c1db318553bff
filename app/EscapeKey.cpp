#include "app/EscapeKey.h"

#include "app/QuitRequest.h"
#include "app/SceneShell.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"

namespace {

constexpr int kCurrentLayer = -1;

enum class EFlag { Visible, Enabled };

struct TEscapeDialog {
  const char* name;
  int testLayer;   // the layer the test looks in (kCurrentLayer: the current one)
  int closeLayer;  // the layer the close looks in
  EFlag flag;
};

// In this order: the first open one is closed.
constexpr TEscapeDialog kEscapeDialogs[] = {
    {"new_profile_dialog", GL_MAIN_MENU, GL_MAIN_MENU, EFlag::Visible},
    {"edit_profile_dialog", GL_MAIN_MENU, GL_MAIN_MENU, EFlag::Visible},
    {"delete_profile_confirm_dialog", GL_MAIN_MENU, GL_MAIN_MENU, EFlag::Visible},
    {"records", GL_MAIN_MENU, GL_MAIN_MENU, EFlag::Visible},
    {"exit_dialog", kCurrentLayer, kCurrentLayer, EFlag::Enabled},
    {"profile_dialog", kCurrentLayer, GL_MAIN_MENU, EFlag::Enabled},
    {"setting_dialog", kCurrentLayer, kCurrentLayer, EFlag::Enabled},
    {"menu_dialog", GL_HIDING, GL_HIDING, EFlag::Enabled},
    {"offer_dialog", GL_HIDING, GL_HIDING, EFlag::Enabled},
    {"notepad_dialog", GL_HIDING, GL_HIDING, EFlag::Visible},
};

CBaseGui* Find(int layer, const char* name) {
  return g_GuiManager.GetDialog(layer == kCurrentLayer ? g_GuiManager.GetCurrentLayer() : layer,
                                name);
}

bool IsOpen(const TEscapeDialog& entry) {
  const CBaseGui* dialog = Find(entry.testLayer, entry.name);
  if (!dialog) return false;
  return entry.flag == EFlag::Visible ? dialog->IsVisible() : dialog->IsEnabled();
}

void Close(int layer, const char* name) {
  if (auto* dialog = dynamic_cast<CXDialog*>(Find(layer, name))) dialog->Close(false);
}

const TEscapeDialog* EntryOf(const CXDialog* dialog) {
  for (const TEscapeDialog& entry : kEscapeDialogs)
    if (Find(entry.testLayer, entry.name) == dialog) return &entry;
  return nullptr;
}

bool UsableChild(const CXDialog& dialog, int id) {
  const CBaseGui* child = id != -1 ? dialog.FindChildById(id) : nullptr;
  return child && child->IsVisible() && child->IsEnabled();
}

// A dialog off the list closes on Escape when the player could leave it by
// its own ok or cancel button; one that asks for a choice stays, and so
// does a pinned one.
bool LeftByEscape(const CXDialog& dialog) {
  if (dialog.GetDialogState() == DS_PINNED) return false;
  return UsableChild(dialog, dialog.GetCancelId()) || UsableChild(dialog, dialog.GetOkId());
}

}  // namespace

void ShowInGameMenu() {
  auto* settings = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "setting_dialog"));
  if (settings && settings->IsEnabled()) settings->Close(false);
  auto* menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "menu_dialog"));
  if (menu && !menu->IsEnabled()) {
    menu->SetZOrder(100);
    menu->Show();
  }
}

bool IsEscapeDialogOpen() {
  for (const TEscapeDialog& entry : kEscapeDialogs)
    if (IsOpen(entry)) return true;
  return false;
}

void CloseEscapeDialog() {
  for (const TEscapeDialog& entry : kEscapeDialogs) {
    if (!IsOpen(entry)) continue;
    Close(entry.closeLayer, entry.name);
    return;
  }
}

void OnEscapeKey() {
  const int layer = g_GuiManager.GetCurrentLayer();
  // The dialog seen on top answers, not one it covers. In the scene the
  // in-game menu opens in front of it, and the splash and intro leave every
  // dialog; elsewhere the layer's action would open under it.
  if (CXDialog* top = GetTopVisibleModalDialog()) {
    if (const TEscapeDialog* entry = EntryOf(top)) {
      Close(entry->closeLayer, entry->name);
      return;
    }
    if (layer != GL_HIDING && layer != GL_SPLASH && layer != GL_INTRO) {
      if (LeftByEscape(*top)) top->Close(false);
      return;
    }
  } else if (IsEscapeDialogOpen()) {
    CloseEscapeDialog();
    return;
  }
  switch (layer) {
    case GL_MAIN_MENU: {
      auto* exit = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_MAIN_MENU, "exit_dialog"));
      if (exit && !exit->IsEnabled()) exit->Show();
      break;
    }
    case GL_HIDING: {
      const CBaseGui* exit = g_GuiManager.GetDialog(GL_HIDING, "exit_dialog");
      if (exit && exit->IsEnabled()) break;
      ShowInGameMenu();
      break;
    }
    case GL_SPLASH:
    case GL_INTRO:
      g_GuiManager.CloseModalDialogs(nullptr);
      if (g_SceneShell) g_SceneShell->RequestMainMenu();
      break;
    default:
      RequestQuit();
      break;
  }
}
