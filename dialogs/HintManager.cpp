#include "dialogs/HintManager.h"

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/XDialog.h"
#include "media/GuiEventRegistry.h"

CHintManager g_HintManager;

namespace {

CBaseGui* Splash() { return g_GuiManager.GetDialog(GL_HIDING, "hint_splash"); }

// The profile's hints flag; nothing without a profile.
void SetHintsFlag(bool on) {
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
    profile->options.hint_allowed = on ? 1 : 0;
}

void PostHintClosed(CHintManager* manager) {
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, GME_HINT_CLOSED, manager);
}

void EnableNotepadButton() {
  CBaseGui* menu = g_GuiManager.GetDialog(GL_HIDING, "right_menu");
  if (CBaseGui* notepad = menu ? menu->FindChild("NotepadBtn") : nullptr) notepad->SetEnabled(true);
}

// Every button passes the hint on and closes the pop-up as accepted.
void AdvanceAndClose(CHintManager* manager) {
  (void)manager->AdvanceFirstBlock();
  if (auto* splash = dynamic_cast<CXDialog*>(Splash())) splash->Close(true);
}

// "button_ok" and "button_yes": the player keeps the hints.
void OnSplashAccept(void* /*sender*/, void* context) {
  SetHintsFlag(true);
  AdvanceAndClose(static_cast<CHintManager*>(context));
}

// "button_no": hints off, and the notepad button the step held back is free.
void OnSplashRefuse(void* /*sender*/, void* context) {
  auto* manager = static_cast<CHintManager*>(context);
  SetHintsFlag(false);
  PostHintClosed(manager);
  EnableNotepadButton();
  AdvanceAndClose(manager);
}

// "button_skip": hints off.
void OnSplashSkip(void* /*sender*/, void* context) {
  auto* manager = static_cast<CHintManager*>(context);
  SetHintsFlag(false);
  PostHintClosed(manager);
  AdvanceAndClose(manager);
}

}  // namespace

void CHintManager::Load(const std::string& hintPath, const std::string& resourcePath) {
  hint_path = hintPath;
  resource_path = resourcePath;
  start_step = g_CurrentGame ? g_CurrentGame->hint_position : 0;
  ++loads;
}

void CHintManager::Update(float /*dt*/) {
  ++updates;
  opened_game = closed_game = started_game = -1;
  level_ended = false;
}

void CHintManager::BindSplashButtons() {
  CBaseGui* splash = Splash();
  if (!splash) return;
  struct TBinding {
    const char* button;
    GuiEventCallback callback;
  };
  static constexpr TBinding kBindings[] = {{"button_ok", OnSplashAccept},
                                           {"button_yes", OnSplashAccept},
                                           {"button_no", OnSplashRefuse},
                                           {"button_skip", OnSplashSkip}};
  for (const TBinding& binding : kBindings)
    if (CBaseGui* button = splash->FindChild(binding.button))
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, button, this,
                                   binding.callback);
}

bool CHintManager::AdvanceFirstBlock() {
  ++advances;
  return false;
}
