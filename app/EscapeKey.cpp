#include "app/EscapeKey.h"

#include "app/QuitRequest.h"
#include "app/SceneShell.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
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
  if (IsEscapeDialogOpen()) {
    CloseEscapeDialog();
    return;
  }
  switch (g_GuiManager.GetCurrentLayer()) {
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
