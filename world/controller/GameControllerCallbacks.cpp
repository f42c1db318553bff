// The controller's answers to the interface: HUD buttons, the in-game menu,
// the difficulty offer, the notepad, the reward dialog, and the toolbar and
// player-button helpers.

#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/DialogsDialog.h"
#include "dialogs/GlobalHelpDialog.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "dialogs/HintObjectDialog.h"
#include "dialogs/SubSubLocationDialog.h"
#include "engine/ResourceDescriptors.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/FlyingObjects.h"
#include "gui/CheckBox.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "gui/hud/InventoryWidget.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/SceneRequest.h"
#include "world/TaskDisplay.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/ControllerInventory.h"
#include "world/controller/GameController.h"
#include "world/controller/HudFlags.h"

namespace {

// Answers GUI events by opening and closing dialogs, setting shared flags and starting fades,
// animations and flights of items. Handlers get the pressed control as sender and, where they need
// the controller, recover it from the context pointer. Dialogs are looked up by name at the time
// of the press, so a missing one usually turns that step into nothing. Much of the effect is
// delayed: handlers leave values such as the hint charge, the level mode or the notepad animation
// kind, and the drawing passes read them later.
constexpr int kStrangePuzzleGameType = 19;

CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(2, name); }
// The cast gives null both for a missing dialog and for a control of another type, so callers need
// a single check.
CXDialog* Dialog2(const char* name) { return dynamic_cast<CXDialog*>(Layer2(name)); }
CBaseGui* HudChild(const char* name) {
  return g_HudDialog ? g_HudDialog->FindChild(name) : nullptr;
}
// A cast from void* checks nothing: the callback must have been registered with a CGameController
// pointer as its context.
CGameController* Self(void* context) { return static_cast<CGameController*>(context); }

void CloseOk(const char* name) {
  if (CXDialog* dialog = Dialog2(name)) dialog->Close(true);
}
void ShowDialog(const char* name) {
  if (CXDialog* dialog = Dialog2(name)) dialog->Show();
}
// The volume comes from the current profile, so without one the sound is not played.
void PlayProfileSound(const char* name) {
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(g_SoundManager.Play(name, false, profile->options.sound_volume, true));
}
// Raised: flag set, enabled, visible; lowered: all three cleared.
void SetRaised(CBaseGui* button, bool raised) {
  if (!button) return;
  // The state is kept on the widget itself, as "1" or an empty string, and IsRaised reads it back.
  // Showing a button by other means therefore does not make it raised.
  button->SetParam("raised", raised ? "1" : "");
  button->SetEnabled(raised);
  button->SetVisible(raised);
}
// A null button counts as lowered, so OpenNotepad takes its second branch when the HUD has no
// closed-notepad button.
bool IsRaised(const CBaseGui* button) { return button && !button->GetParam("raised").empty(); }

void RestartAnimation(int id) {
  g_AnimationLibrary.Stop(id);
  static_cast<void>(g_AnimationLibrary.Play(id, true, true, false));  // -1 plays nothing
}

// The difficulty offer's hint animation: a fresh instance that continues
// where the old one stood; the old one is released.
void ReplaceHintAnimation(const char* name) {
  int old = g_HintAnim;
  // A null name leaves the new handle at -1, and that is what g_HintAnim ends up holding.
  const int fresh = name ? g_AnimationLibrary.Create(name) : -1;
  TAnimPlayState** from = old != -1 ? g_AnimationLibrary.GetPlayState(old) : nullptr;
  TAnimPlayState** to = fresh != -1 ? g_AnimationLibrary.GetPlayState(fresh) : nullptr;
  // GetPlayState yields a pointer to a pointer, so both levels are tested on both sides. If either
  // state is missing, the new instance keeps its own starting position.
  if (from && *from && to && *to) {
    (*to)->part = (*from)->part;
    (*to)->frame = (*from)->frame;
    (*to)->sinceLastFrame = (*from)->sinceLastFrame;
    (*to)->active = (*from)->active;
  }
  // The release must follow the copy above, which still reads the old instance's state.
  if (old != -1) static_cast<void>(g_AnimationLibrary.Release(old, false));
  g_HintAnim = fresh;
}

// The offers fill this by position, so reordering fields silently changes their meaning. For
// example, {1, 0, 0, 1, 1, 0, "hint_anim_norm"} is mode 1, both flags off, hint and skip on,
// tutorial off.
struct TOffer {
  int mode;
  uint8_t a, b, hint, skip;
  int tutorial;  // -1 unchanged
  const char* animation;
};

// Writes one offer into the current profile and swaps the hint animation to match. Without a
// profile nothing is stored, but the offer dialog still closes.
void ApplyOffer(const TOffer& offer) {
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    TProfileOptions& o = profile->options;
    o.difficulty = offer.mode;
    o.difficulty_flag_1 = offer.a;
    o.difficulty_flag_2 = offer.b;
    o.hint_allowed = offer.hint;
    o.skip_allowed = offer.skip;
    // The easy offer passes -1 and keeps the player's tutorial setting; the normal and hard offers
    // pass 0 and switch it off.
    if (offer.tutorial >= 0) o.tutorial_enabled = static_cast<uint8_t>(offer.tutorial);
    if (offer.animation) {
      ReplaceHintAnimation(offer.animation);
    } else {
      // With the handle at -1, RenderHintGauge falls back to its sprite gauge instead of an
      // animation.
      ReplaceHintAnimation(nullptr);
      g_HintAnimIdle = true;
    }
  }
  CloseOk("offer_dialog");
}

void StartFadeToMainMenu(CGameController* self) {
  // While this mode is set, RenderCursorAndShade copies the fader's level into g_DimAlpha, so the
  // mode and the fader have to be set together.
  g_LevelMode = LEVEL_MODE_MAIN_MENU;
  self->fader.Start(false, false, false, nullptr);
}

}  // namespace

void CGameController::OnButtonPause(void*, void*) { g_PlayHeld = true; }

void CGameController::OnButtonMap(void*, void*) { ShowDialog("laboratory_dialog"); }

void CGameController::OnGardenShopButton(void*, void*) { ShowDialog("garden_shop_dialog"); }

void CGameController::OnButtonMenu(void*, void*) {
  // With a menu dialog the game stays loaded behind it and the music pauses. Without one, the
  // press plays a sound and requests the main menu scene directly.
  if (CXDialog* menu = Dialog2("menu_dialog")) {
    menu->SetZOrder(100);
    menu->Show();
    g_SoundManager.PauseMusic();
    return;
  }
  PlayProfileSound("menu_btn_press");
  RequestSceneSwitch(kSceneMainMenu, false);
}

void CGameController::OnGlobalMapMenu(void* sender, void* context) {
  // A spot pressed on the map closes it the same way: that sub-location starts.
  const auto* map = dynamic_cast<const CGlobalMapHidingDialog*>(static_cast<CBaseGui*>(sender));
  // Zero is a valid sub-location and a negative number means no choice. A sender that is not the
  // map dialog gives null here and is handled as a plain menu press.
  if (map && map->GetChosenSubLocation() >= 0) {
    Self(context)->BeginLevelStart(map->GetChosenSubLocation());
    return;
  }
  OnButtonMenu(sender, context);
}

void CGameController::OnSubSubLocationButton(void* sender, void*) {
  auto* dialog = dynamic_cast<CSubSubLocationDialog*>(Layer2("subsublocation_dlg"));
  if (!dialog || !sender) return;
  // The window number is derived from the button's name; zero or less opens nothing.
  const int window = SubSubLocationButtonWindow(static_cast<CBaseGui*>(sender)->GetName());
  if (window > 0) dialog->Open(window);
}

void CGameController::OnStrategyGuide(void*, void*) {
  CXDialog* guide = Dialog2("strategy_guide");
  if (!guide) return;
  // Closed only after the guide is known to exist, so a missing guide leaves the hint dialog open.
  CloseOk("hint_obj_dialog");
  guide->Show();
}

// Spends the hint: empties the charge, swaps the ready particle for the not-ready one, passes the
// request to one game, then hides the button. A press while the hint splash is visible is ignored
// and costs no charge.
void CGameController::OnButtonHint(void* sender, void* context) {
  CGameController* self = Self(context);
  CBaseGui* splash = Layer2("hint_splash");
  if (splash && splash->IsVisible()) return;
  // Render hides hint_button on each pass while the charge is below hint_charge_time, so this
  // reset also keeps the button away until the charge is back.
  g_HintCharge = 0.0f;
  g_ParticleManager.Stop(self->hint_ready_particle, false);
  g_ParticleManager.Start(self->hint_not_ready_particle);

  CBaseGame* windowGame = nullptr;
  if (g_CurrentGameDesc) {
    // The first open window that has a game takes the hint, in the container's order. The scene's
    // own game is asked only when no such window exists.
    for (const auto& [number, rec] : g_CurrentGameDesc->open_windows) {
      if (rec && rec->window_game) {
        windowGame = rec->window_game;
        break;
      }
    }
  }
  if (windowGame) {
    const TGame* rec = windowGame->GetGameDesc();
    // A window game with an inner view shows the dialog named in its record, except for type
    // kStrangePuzzleGameType, which answers through OnHintButton like the remaining window games.
    if (rec && rec->game_type != kStrangePuzzleGameType && HasGameInnerView(windowGame))
      self->ShowHintObjectDialog(rec->hint_dialog);
    else
      windowGame->OnHintButton();
  } else if (g_CurrentGame) {
    g_CurrentGame->OnHintButton();
  }
  if (g_HintAnimRequested) {
    g_AnimationLibrary.SetLoop(g_HintAnim, false);
    RestartAnimation(g_HintAnim);
    // RenderHintGauge skips an idle animation, so the flag must drop for the restarted one to be
    // seen.
    g_HintAnimIdle = false;
  }
  // A call without a sender hides the controller's own hint button instead.
  CBaseGui* button = sender ? static_cast<CBaseGui*>(sender) : self->hint_button;
  if (button) {
    button->SetEnabled(false);
    button->SetVisible(false);
  }
  PlayProfileSound("get_hint");
}

void CGameController::ShowHintObjectDialog(const std::string& path) {
  auto* dialog = dynamic_cast<CHintObjectDialog*>(Layer2("hint_obj_dialog"));
  if (!dialog || path.empty()) return;
  // The path comes from the game record: only a name below the data root.
  if (!ResourceNameKey(path)) return;
  // The dialog is filled before it is shown, and a false result means it is not shown at all.
  if (dialog->ShowObjectDescription(path)) dialog->Show();
}

void CGameController::OnMenuToMainMenu(void*, void* context) {
  CloseOk("menu_dialog");
  CBaseGui* locations = Layer2("global_map_dialog_locations");
  if (locations && locations->IsVisible()) CloseOk("global_map_dialog_locations");
  g_SoundManager.DefaultMusicActive = 1;
  StartFadeToMainMenu(Self(context));
  // Full dimming holds until RenderCursorAndShade next runs, which in main menu mode replaces it
  // with the fader's level.
  g_DimAlpha = 255.0f;
}

void CGameController::OnMenuSettings(void*, void*) {
  CloseOk("menu_dialog");
  ShowDialog("setting_dialog");
}

void CGameController::OnSettingsClosed(void*, void*) {
  CXDialog* menu = Dialog2("menu_dialog");
  // A menu that is still enabled needs no reopening; otherwise closing the settings returns the
  // player to the menu they came from.
  if (!menu || menu->IsEnabled()) return;
  menu->SetZOrder(100);
  menu->Show();
}

// The menu only closes: the sound manager's next update puts the
// background track back.
void CGameController::OnMenuResume(void*, void*) { CloseOk("menu_dialog"); }

void CGameController::OnMenuLevel(void*, void*) {
  CloseOk("menu_dialog");
  ShowDialog("offer_dialog");
}

void CGameController::OnMenuExit(void*, void*) {
  CloseOk("menu_dialog");
  // The exit dialog is sought on the current layer, unlike the menu, which lives on layer 2.
  // IsSystemDialogOpen looks there too.
  auto* exitDialog = dynamic_cast<CXDialog*>(
      g_GuiManager.GetDialog(g_GuiManager.GetCurrentLayer(), "exit_dialog"));
  if (exitDialog && !exitDialog->IsVisible()) exitDialog->Show();
}

void CGameController::OnOfferEasy(void*, void*) { ApplyOffer({0, 1, 1, 1, 1, -1, "hint_anim"}); }
void CGameController::OnOfferNormal(void*, void*) {
  ApplyOffer({1, 0, 0, 1, 1, 0, "hint_anim_norm"});
}
// With skip_allowed at 0, RenderSkipGauge neither charges nor draws its bar and keeps the skip
// button disabled.
void CGameController::OnOfferHard(void*, void*) { ApplyOffer({2, 0, 0, 0, 0, 0, nullptr}); }

// Opens the notepad and brings the HUD buttons into line with it. A notepad with waits_for_opening
// set needs opening_ended: it is set here at once when no opening animation has to run, and left
// alone when one is started.
void CGameController::OpenNotepad() {
  auto* notepad = dynamic_cast<CGlobalHelpDialog*>(Layer2("notepad_dialog"));
  if (!notepad) return;
  CBaseGui* closed = HudChild("NotepadBtn");
  CBaseGui* reading = HudChild("NotepadBtnReading");
  // The closed button is already up, so no animation is played and a waiting notepad may open
  // immediately.
  if (IsRaised(closed)) {
    if (notepad->waits_for_opening) notepad->opening_ended = true;
  } else {
    SetRaised(reading, false);
    if (notepad->waits_for_opening) SetRaised(closed, false);
    // A handle of -1 means there is no opening animation. A waiting notepad is then released with
    // its closed button lowered; otherwise the closed button is raised straight away.
    if (notepad_open_anim == -1) {
      if (notepad->waits_for_opening) {
        SetRaised(closed, false);
        notepad->opening_ended = true;
      } else {
        SetRaised(closed, true);
      }
    } else {
      SetRaised(closed, false);
      // Kind 3 makes Render draw notepad_open_anim at its own place while notepad_anim_playing is
      // set.
      notepad_anim_kind = 3;
      RestartAnimation(notepad_open_anim);
      notepad_anim_playing = true;
    }
  }
  CloseOk("hint_obj_dialog");
  // Opened from the HUD: its clasp closes it again.
  notepad->notepad_button = true;
  notepad->Show();
}

void CGameController::PlayNotepadAddAnimation() {
  CBaseGui* reading = HudChild("NotepadBtnReading");
  // The reading button must be tested before it is lowered below. If it is raised the kind is 2,
  // and Render uses index 2 - 1 = 1, which is notepad_add_anim2.
  notepad_anim_kind = IsRaised(reading) ? 2 : 1;
  const int anim = notepad_anim_kind == 2 ? notepad_add_anim2 : notepad_add_anim;
  // Leaving here keeps both buttons as they were, since no animation would stand in for them.
  if (anim == -1) return;
  RestartAnimation(anim);
  notepad_anim_playing = true;
  SetRaised(HudChild("NotepadBtn"), false);
  SetRaised(reading, false);
}

void CGameController::PlayNotepadOpenAnimation() {
  // Despite the method's name, the animation played is notepad_close_anim, as kind 4. Without it
  // the reading button is raised at once.
  if (notepad_close_anim != -1) {
    notepad_anim_kind = 4;
    RestartAnimation(notepad_close_anim);
    notepad_anim_playing = true;
    return;
  }
  SetRaised(HudChild("NotepadBtnReading"), true);
}

void CGameController::StartNotepadParticle() {
  if (notepad_particle != -1) g_ParticleManager.Start(notepad_particle);
}

void CGameController::OnRewardImageClick(void*, void*) {
  CloseOk("Get_Object_After_Level");
  g_SceneClickEnabled = false;  // the same click does nothing in the scene
}

// Sends the finished level's items flying from the reward picture to the inventory. It needs the
// dialog and its "MainImage" child, because that image's position is where each flight starts.
void CGameController::FlyRewardItemsToInventory() {
  CBaseGui* dialog = Layer2("Get_Object_After_Level");
  CBaseGui* image = dialog ? dialog->FindChild("MainImage") : nullptr;
  if (!image || !g_CurrentGame || !g_CurrentGameDesc) return;
  const TInventoryFinish& finish = g_CurrentGameDesc->inventory_finish;
  // With nothing to fly, the inventory strip, if there is one, is just rebuilt.
  if (finish.list.empty()) {
    if (IControllerInventory* strip = FindControllerInventory()) strip->Rebuild();
    return;
  }
  // One picture serves all the items of the list. It is null when the record names none or the
  // location resources are not loaded.
  engQuadSprite* picture = g_LocationResources && !finish.image.empty()
                               ? g_LocationResources->GetSprite(finish.image)
                               : nullptr;
  for (const std::string& name : finish.list) {
    // Names without a registered world object are skipped, and the rest of the list still flies.
    if (!g_WorldObjectRegistry.FindObject(name)) continue;
    const engVector from = image->GetPos();
    SendObjectToInventory(name, g_CurrentGame, &from, 0, true, picture, false, true);
  }
}

namespace {

// A conversation dialog opened by a button: the conversation the button
// names (its "conversation"), else the one set before.
void StartButtonConversation(void* sender, const char* dialogName) {
  auto* dialog = dynamic_cast<CDialogsDialog*>(Layer2(dialogName));
  if (!dialog) return;
  if (const auto* button = static_cast<const CBaseGui*>(sender)) {
    const std::string named = button->GetParam("conversation");
    if (!named.empty()) dialog->SetDialogFile(named);
  }
  dialog->LoadConversation(false);
}

}  // namespace

void CGameController::OnGlobalObjectsButton(void* sender, void*) {
  StartButtonConversation(sender, "glob_obj_dlg");
}

void CGameController::OnGlobalCardButton(void*, void*) {
  if (auto* card = dynamic_cast<CXDialog*>(Layer2("global_object_dialog"))) card->Show();
}

void CGameController::OnShopButton(void* sender, void*) {
  StartButtonConversation(sender, "shop_dialog");
}

void CGameController::OnShopDialogOk(void*, void*) {}

void CGameController::OnShopDialogCancel(void*, void* context) {
  StartFadeToMainMenu(Self(context));
}

void CGameController::OnRotateButton(bool direction) {
  if (g_CurrentGame) g_CurrentGame->RotateField(direction);
}

void CGameController::OnRestartSplashCancel(void*, void*) {
  // The board that asked is the one played: a window's over the scene.
  if (CBaseGame* played = PlayedGame()) played->ResetGameMode();
}

void CGameController::OnShowMoveLocation(void*, void*) {
  if (g_CurrentGame) g_CurrentGame->UpdateVisibleObjects();
}

void CGameController::OnDoNothing(void*, void*) {}

// Collects the controls that SetToolbarAlpha fades as one group. It appends without clearing, so
// it is meant to run once per filled list, and the stored raw pointers must not outlive their
// widgets.
void CGameController::BindToolbar() {
  auto add = [this](CBaseGui* control) {
    if (control) toolbar_controls.push_back(control);
  };
  if (g_HudDialog)
    for (const char* name : {"ButtonHint", "NotepadBtn", "NotepadBtnReading", "ButtonMenu"})
      add(HudChild(name));
  CBaseGui* panel = Layer2("toolbar_panel");
  for (const char* name : {"SearchListBtn", "InventoryBtn", "InventoryBtn2"})
    if (panel) add(panel->FindChild(name));
  add(GetInventoryBackWidget());
  // The inventory is either a dialog of its own on layer 2 or a child of the toolbar panel,
  // depending on g_InventoryInLayer; its scroll buttons are taken from whichever applies.
  CBaseGui* inventory =
      g_InventoryInLayer ? Layer2("inventory") : (panel ? panel->FindChild("inventory") : nullptr);
  if (inventory) {
    add(inventory->FindChild("Buttonleft"));
    add(inventory->FindChild("Buttonright"));
  }
  add(Layer2("MainBackGround_1"));
  if (panel) add(panel->FindChild("LockBtn"));
}

void CGameController::SetToolbarAlpha(int alpha) {
  for (CBaseGui* control : toolbar_controls)
    if (control) control->SetAlpha(alpha);
}

// Any non-zero player selects the second button. Both must exist, and this method checks one
// without unchecking the other.
void CGameController::ShowPlayerButtons(int player) {
  auto* first = dynamic_cast<CCheckBox*>(HudChild("ButtonPlayer1"));
  auto* second = dynamic_cast<CCheckBox*>(HudChild("ButtonPlayer2"));
  if (!first || !second) return;
  (player != 0 ? second : first)->SetChecked(true);
}

// RenderSkipGauge stops its timer and charge while this is true, so a name added to the list also
// pauses skip charging.
bool CGameController::IsSystemDialogOpen() const {
  const int layer = g_GuiManager.GetCurrentLayer();
  for (const char* name : {"exit_dialog", "menu_dialog", "setting_dialog"}) {
    CBaseGui* dialog = g_GuiManager.GetDialog(layer, name);
    if (dialog && dialog->IsVisible()) return true;
  }
  return false;
}

void SetLaboratoryButtonsEnabled(bool on) {
  // SetMatch3ModeButtonsAlpha fades the same five names, so the two lists have to be kept in step.
  for (const char* name : {"classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn"}) {
    CBaseGui* control = Layer2(name);
    if (!control) continue;
    control->SetVisible(on);
    control->SetEnabled(on);
  }
}

// Requests the scene directly, without the fade that OnMenuToMainMenu starts.
void OnDialogMenuButton(void*, void*) { RequestSceneSwitch(kSceneMainMenu, false); }

namespace {

// The world objects' notepad hook reaches the controller of the scene.
const bool kNotepadHooksInstalled = [] {
  // The hooks are installed during static initialisation, when there may be no controller yet, so
  // each one tests g_GameController at the moment it is called.
  g_TaskDisplayHooks.start_notepad_particle = [] {
    if (g_GameController) g_GameController->StartNotepadParticle();
  };
  g_TaskDisplayHooks.play_notepad_add_animation = [] {
    if (g_GameController) g_GameController->PlayNotepadAddAnimation();
  };
  g_TaskDisplayHooks.play_notepad_open_animation = [] {
    if (g_GameController) g_GameController->PlayNotepadOpenAnimation();
  };
  return true;
}();

}  // namespace
