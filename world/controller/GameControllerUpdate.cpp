// The controller's frame: input gating around system dialogs, preloader
// completion, effects and HUD, the shake, the hint charge and the level
// phase machine (playing, won, results, switches, zoom, next location).
#include <algorithm>

#include "app/player/ControllerFlags.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/ComicsDialog.h"
#include "dialogs/GlobalHelpDialog.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "dialogs/HintManager.h"
#include "dialogs/LevelEndDialog.h"
#include "dialogs/SubSubLocationDialog.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "engine/SpriteParticles.h"
#include "engine/TranslationTable.h"
#include "engine/ViewTransform.h"
#include "engine/WideFormat.h"
#include "games/BaseGame.h"
#include "games/Camera.h"
#include "games/CurrentGame.h"
#include "games/FalseClickEffect.h"
#include "games/GameType.h"
#include "gui/BaseGui.h"
#include "gui/BaseListBox.h"
#include "gui/Button.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "gui/hud/InventoryWidget.h"
#include "gui/hud/ToolbarPanel.h"
#include "media/AnimationLibrary.h"
#include "media/BackScreen.h"
#include "media/ParticleManager.h"
#include "media/ParticleTrail.h"
#include "media/SoundManager.h"
#include "platform/modules/VfsModule.h"
#include "world/ControllerState.h"
#include "world/LevelList.h"
#include "world/SceneRequest.h"
#include "world/SubLocationDependencies.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/ControllerInventory.h"
#include "world/controller/GameController.h"
#include "world/controller/LevelMode.h"
#include "xml/GameParams.h"
#include "xml/HintBehavior.h"

namespace {

// Runs one frame of the controller. Update first settles input, shared effects and HUD buttons,
// then lets RunPhase do the work of the current phase, and last refreshes the texts and remembers
// the mouse button. A won level goes from phase 2 or 3 through 4, the remaining story steps and 6
// to its results, a finished window game passes through 5, and requests for another game or
// sub-location use 10, 11 and 15. The methods share phase, g_CurrentGame and left_button_was_held;
// the last must change only at the end of Update, since click tests during the frame compare with
// it.
constexpr int kLeftButton = 1;  // engine key code of the left mouse button
// These follow the Windows virtual-key numbering, where F1 is 0x70 and F5 is 0x70 + 4 = 0x74.
constexpr int kKeyF1 = 0x70, kKeyF3 = 0x72, kKeyF5 = 0x74, kKeyF6 = 0x75;

CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(2, name); }

// A control that does not exist counts as not shown.
bool Shown(const char* name) {
  const CBaseGui* control = Layer2(name);
  return control && control->IsVisible();
}

CBaseGui* Hud(const char* name) { return g_HudDialog ? g_HudDialog->FindChild(name) : nullptr; }

// Steps towards the target without passing it: from 250 to 255 with step 8 it gives 255, not 258.
// On arrival the target itself is returned, which is why callers may compare the result with == on
// floats. The step must not be negative.
float MoveTowards(float value, float target, float step) {
  if (value < target) return value + step >= target ? target : value + step;
  return value - step <= target ? target : value - step;
}

// Without a profile no hint is allowed.
bool HintAllowed() {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile && profile->options.hint_allowed;
}

bool PackInUse() { return g_VfsModule && g_VfsModule->HasPack(); }

// The engine answers no key while its input is off; the gate asks for the
// left button with the input on for the one read.
bool LeftButtonHeldAnyway() {
  if (g_Engine->Input_IsEnabled()) return g_Engine->Input_IsKeyHeld(kLeftButton);
  g_Engine->Input_SetEnabled(true);
  const bool held = g_Engine->Input_IsKeyHeld(kLeftButton);
  g_Engine->Input_SetEnabled(false);
  return held;
}

// A null control or one that is not a text is passed over, so callers need not test what they
// looked up.
void SetText(CBaseGui* control, std::u16string_view text) {
  if (auto* label = dynamic_cast<CText*>(control)) label->SetText(text);
}

TGameProgress* SubLocationRecord() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? profile->progress.FindGameProgress(g_CurrentSubLocation) : nullptr;
}

// The records of the current game's windows that hold a game, taken before
// a walk that may change them.
std::vector<TGame*> WindowRecords() {
  std::vector<TGame*> records;
  if (g_CurrentGameDesc)
    for (const auto& [number, rec] : g_CurrentGameDesc->open_windows)
      if (rec && rec->window_game) records.push_back(rec);
  return records;
}

// Every class of the factory descends from the hidden-object game (the
// puzzle family through it): a game of a type code has the completion flag.
bool HasCompletionFlag(const CBaseGame* game) {
  const TGame* record = game ? game->GetGameDesc() : nullptr;
  return record && IsGameTypeCode(record->game_type);
}

// A missing panel or list counts as an empty one.
bool ToolbarListHasLines() {
  CBaseGui* panel = Layer2("toolbar_panel");
  const auto* list =
      panel ? dynamic_cast<const CBaseListBox*>(panel->FindChild("list_game")) : nullptr;
  return list && list->GetCount() > 0;
}

// The kind of the hint step the engine tested last this frame.
bool HintStepIs(int kind) { return g_HintEvents.current_kind == kind; }

void HideControl(CBaseGui* control) {
  if (!control) return;
  control->SetVisible(false);
  control->SetEnabled(false);
}

}  // namespace

// The volume comes from the profile, so nothing is played without one.
void PlayControllerSound(const char* name) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  static_cast<void>(g_SoundManager.Play(name, false, profile->options.sound_volume, false));
}

// Input and dialogs are settled before the phase runs, because the games read the mouse during
// their update. The fades and particles here move on in whatever phase the level is.
void CGameController::Update(float dt) {
  MakeDeferredMedia();
  if (g_GameParams.inventory_always_on_top) UpdateToolbarFade();
  const bool systemDialog = IsSystemDialogOpen();
  // Repeated on each frame while a system dialog is open, so the input stays off under it.
  if (systemDialog) {
    g_CursorSet.SetCursor(CUR_DEFAULT);
    g_CursorSet.SetHold(true);
    g_Engine->Input_SetEnabled(false);
  } else {
    g_CursorSet.SetHold(false);
    // Input returns only when the button is up; otherwise the press that closed a dialog would
    // reach the scene as a click.
    if (!g_Engine->Input_IsEnabled() && !LeftButtonHeldAnyway()) g_Engine->Input_SetEnabled(true);
  }
  if (auto* text = dynamic_cast<CText*>(
          g_GuiManager.GetDialog(g_GuiManager.GetCurrentLayer(), "thread_action"))) {
    // A finished thread stays joinable until join is called, so the text turns inactive only after
    // the join below.
    const bool running = g_PreloaderThread.joinable();
    text->SetText(running ? u"Multi Thread Active" : u"Multi Thread InActive");
    text->SetColor(running ? 0xFFFF0000u : 0xFFFFFFFFu);
  }
  PrepareLevelStartUnderMap();
  FinishPendingLevelStart();
  // Joined only after preload_done, so that the frame does not wait for loading still under way.
  if (preload_done && g_PreloaderThread.joinable()) g_PreloaderThread.join();
  if (g_DevKeyM) OnButtonMenu(Hud("ButtonMenu"), this);
  bool leftHeld = false;
  // One frame without input after a dialog closes: leftHeld stays false, and the gate at the top
  // of the next frame waits for the release.
  if (g_DialogClosedThisFrame) {
    g_Engine->Input_SetEnabled(false);
    g_DialogClosedThisFrame = false;
  } else {
    leftHeld = g_Engine->Input_IsKeyHeld(kLeftButton);
  }
  // True only on the frame of the press, by comparison with the state stored at the end of an
  // earlier frame.
  const bool leftWentDown = leftHeld && !left_button_was_held;
  zoom_effect_time -= dt;
  g_ParticleManager.UpdateEmitter(dt, g_ScaleParticle);
  if (!Shown("dialog_dialogs") && !Shown("dialog_dialogs_obj"))
    g_ParticleManager.UpdateEmitter(dt, notepad_particle);
  for (int id : {menu_particle, hint_ready_particle, hint_not_ready_particle})
    g_ParticleManager.UpdateEmitter(dt, id);
  // The guard matters: during a shake the view offset is already displaced, and taking it as
  // shake_base would leave the view shifted afterwards. A strength of 2.0 falling by 0.7 a second
  // lasts about 2.9 seconds.
  if (g_DevKeyJ && !g_ShakeActive) {
    shake_base = engVector(g_ViewTransform.offsetX, g_ViewTransform.offsetY);
    shake_strength = 2.0f;
    shake_moving_x = shake_moving_y = false;
    g_ShakeActive = true;
  }
  UpdateShake(dt);
  // Allowed anew on each frame; UpdateZoom takes it back while it runs.
  g_CameraScrollAllowed = true;
  bubble_timer -= dt;
  g_WorldObjectRegistry.Update(dt);
  UpdateSubSubLocationButtons();
  fader.Update(dt);
  // Under a system dialog the hint animation gets no time, so it stands still and the hint does
  // not become ready.
  g_AnimationLibrary.Update(g_HintAnim, systemDialog ? 0.0f : dt);
  if (g_HintAnim != -1 && g_AnimationLibrary.LastUpdateFinished) {
    g_HintAnimIdle = true;
    // A window ever opened over the game keeps its entry, and the button off.
    const bool windowEntries = g_CurrentGameDesc && !g_CurrentGameDesc->open_windows.empty();
    if (g_CurrentGame && !g_CurrentGame->IsMiniGame() && !windowEntries) {
      if (CBaseGui* hint = Hud("ButtonHint")) {
        hint->SetEnabled(HintAllowed());
        hint->SetVisible(true);
      }
      // The end of the animation counts as a full charge, so the timer is set to match; otherwise
      // UpdatePlaying would switch the button off again.
      g_HintCharge = g_GameParams.hint_charge_time;
      g_ParticleManager.Start(hint_ready_particle);
      g_ParticleManager.Stop(hint_not_ready_particle, false);
    }
  }
  g_AnimationLibrary.Update(g_HintArrowAnim, dt);
  if (leftWentDown) {
    // A press outside an open reward dialog closes it.
    for (const char* name : {"Get_Object", "Get_Object_After_Level"}) {
      auto* dialog = dynamic_cast<CXDialog*>(Layer2(name));
      float mx = 0.0f, my = 0.0f;
      GetMousePos(&mx, &my);
      if (dialog && dialog->IsVisible() && !dialog->Contains(mx, my)) dialog->Close(false);
    }
  }
  if (notepad_anim_playing) {
    // Indexed by notepad_anim_kind from 1 to 4; the -1 in front only fills place 0, and other
    // kinds also give -1.
    const int kinds[] = {-1, notepad_add_anim, notepad_add_anim2, notepad_open_anim,
                         notepad_close_anim};
    const int anim =
        notepad_anim_kind >= 1 && notepad_anim_kind <= 4 ? kinds[notepad_anim_kind] : -1;
    g_AnimationLibrary.Update(anim, dt);
    // With no animation to wait for, the end is taken at once, so the notepad button can't stay
    // hidden.
    if (anim == -1 || g_AnimationLibrary.LastUpdateFinished) {
      g_AnimationLibrary.Deactivate(anim);
      notepad_anim_playing = false;
      auto* notepad = dynamic_cast<CGlobalHelpDialog*>(Layer2("notepad_dialog"));
      // Kind 3 is the opening animation: a notepad waiting for it is told that it ended, and the
      // button stays hidden. In other cases a button returns, the reading one after kind 4.
      if (notepad_anim_kind == 3 && notepad && notepad->waits_for_opening) {
        notepad->opening_ended = true;
      } else if (CBaseGui* button =
                     Hud(notepad_anim_kind == 4 ? "NotepadBtnReading" : "NotepadBtn")) {
        button->SetVisible(true);
        button->SetEnabled(true);
      }
    }
  }
  // A changed number of pages swaps the reading button for the plain one.
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile();
      profile && static_cast<int>(profile->notepad_pages.size()) != notepad_page_count) {
    if (CBaseGui* reading = Hud("NotepadBtnReading")) {
      reading->SetVisible(false);
      reading->SetEnabled(false);
    }
    // While an animation plays, its end brings the button back, so it is not shown early here.
    if (CBaseGui* button = Hud("NotepadBtn"); button && !notepad_anim_playing) {
      button->SetVisible(true);
      button->SetEnabled(true);
    }
    notepad_page_count = static_cast<int>(profile->notepad_pages.size());
  }
  // Adds the pages not yet held; the changed count then updates the notepad buttons on the next
  // frame.
  if (g_CheatsOn && g_Engine->Input_KeyWentDown(kKeyF6)) {
    const auto* notepad = dynamic_cast<const CGlobalHelpDialog*>(Layer2("notepad_dialog"));
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (notepad && profile)
      for (int32_t page = 0; page < notepad->GetPageCount(); ++page)
        if (std::find(profile->notepad_pages.begin(), profile->notepad_pages.end(), page) ==
            profile->notepad_pages.end())
          profile->notepad_pages.push_back(page);
  }
  g_ParticleManager.UpdateEmitter(dt, g_FalseClickEmitter);
  // Shades the scene under an open window. At 500 a second the way from 0 to 128 takes about a
  // quarter of a second.
  shade_alpha = MoveTowards(shade_alpha, IsAnyWindowOpen() ? 128.0f : 0.0f, 500.0f * dt);
  if (cursor_trail) cursor_trail->Update(dt);
  if (Shown("tutorial_hint_splash"))
    if (CInventory* inventory = GetInventoryWidget()) inventory->Update(dt);
  // While the map runs its own fade, the controller's veil takes its level.
  if (const auto* map = dynamic_cast<const CGlobalMapHidingDialog*>(Layer2("global_map_dialog"));
      map && map->IsCancelled())
    fader.SetLevel(map->GetLevel());
  if (CBaseGui* map = Hud("ButtonMap")) {
    const bool lab = g_CurrentGameDesc && g_CurrentGameDesc->disable_lab;
    map->SetEnabled(!Shown("hint_splash") && !lab);
  }
  UpdateTimeBar(dt);
  CBaseGui* hintButton = Hud("ButtonHint");
  if (hintButton) hintButton->Update(dt);
  // Counts the display value down by 1000 a second, so 500 takes half a second. A player without a
  // block ends the countdown at once. The level key is remembered at the end only if the map is
  // showing.
  if (player_value_fading) {
    TPlayerBlockDesc* block = g_CurrentLocation.FindPlayerBlock(g_CurrentPlayer);
    if (block) block->display_value = MoveTowards(block->display_value, 0.0f, 1000.0f * dt);
    if (!block || block->display_value == 0.0f) {
      player_value_fading = false;
      if (Shown("global_map_dialog")) RememberLevelKey();
    }
  }
  UpdateCircles(dt);
  // Comes after the hint code above, which may have just enabled the button.
  if (HasModalDialogs() && hintButton) hintButton->SetEnabled(false);
  if (sprite_particles) sprite_particles->Update(dt);
  // A false result ends the frame here, so the texts are not refreshed and left_button_was_held
  // keeps its older value.
  if (!RunPhase(dt)) return;
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    const int mood = profile->progress.GetLocationState(g_CurrentPlayer).mood;
    SetText(mood_text, FormatWideText(u"Настроение:%d", mood));
    SetText(money_text, FormatWideText(u"Деньги:%d", profile->progress.money));
    if (g_CurrentGame) {
      SetText(score_text, FormatWideText(u"%d", g_LevelScore));
      if (profile->options.relax_mode || g_FreePlayMode) {
        SetText(time_left_text, g_Translations.Translate("Relax Mode"));
      } else {
        const int left = g_CurrentGame->GetRemainingTime();
        // 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown as 1:02:05.
        const std::u16string clock =
            FormatWideText(u"%d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
        const std::u16string label = g_Translations.Translate("Time");
        SetText(time_left_text, FormatWideText(u"%ls: %ls", label.c_str(), clock.c_str()));
      }
    }
  }
  const bool leftWentUp = !leftHeld && left_button_was_held;
  // A press made while scene clicks are off clears the released mark, and the next release sets it
  // again.
  if (leftWentDown && !g_SceneClickEnabled) g_SceneClickReleased = 0;
  if (leftWentUp) {
    g_SceneClickReleased = 1;
    if (g_SceneClickEnabled && cursor_trail) cursor_trail->AddLink();
  }
  // Must stay at the end: CloseFinishedWindowOnClick and UpdateWindowClosing still need the
  // earlier state to recognise a new press.
  left_button_was_held = leftHeld;
}

// Finds the window buttons by their names and shows those whose window still has sub-objects
// shown. Names that give 0 or less are not such buttons.
void CGameController::UpdateSubSubLocationButtons() {
  CGuiContainer* layer = g_GuiManager.GetLayerContainer(2);
  if (!layer) return;
  for (CBaseGui* control : layer->Controls()) {
    const int window = control ? SubSubLocationButtonWindow(control->GetName()) : -1;
    if (window <= 0) continue;
    // A mini-game window covers the scene and its window buttons.
    const bool shown = g_WorldObjectRegistry.HasSubObjectsShown(window) && !IsAnyWindowOpen();
    control->SetVisible(shown);
    control->SetEnabled(shown);
  }
}

// Moves the view offset around shake_base while the strength runs down, and zooms the game in
// slightly. When the shake is over, later frames bring the scale back to 1.
void CGameController::UpdateShake(float dt) {
  if (restore_game_scale && !g_ShakeActive && g_CurrentGame) {
    // The scale is stepped as a percentage: from 101 back to 100 at 25.5 a second takes about 0.04
    // seconds.
    float scale = g_CurrentGame->game_scale * 100.0f;
    scale = MoveTowards(scale, 100.0f, 25.5f * dt);
    g_CurrentGame->game_scale = scale / 100.0f;
    if (scale == 100.0f) restore_game_scale = false;
  }
  if (!g_ShakeActive) return;
  shake_strength = MoveTowards(shake_strength, 0.0f, 0.7f * dt);
  // Both axes must have finished their last move before the base offset is put back, so the view
  // does not break off in mid-swing.
  if (shake_strength <= 0.0f && !shake_moving_x && !shake_moving_y) {
    g_ShakeActive = false;
    g_ViewTransform.offsetX = shake_base.x;
    g_ViewTransform.offsetY = shake_base.y;
    shake_offset = engVector(0.0f, 0.0f);
    restore_game_scale = true;
    return;
  }
  // The floor keeps a last move going when the strength has reached 0: 0.2 * 85 is still 17 units
  // a second. Without it the step would be 0, the axis would never arrive and the shake would
  // never end.
  const float s = shake_strength < 0.2f ? 0.2f : shake_strength;
  const float t = shake_strength;
  const auto axis = [&](float& offset, float& target, bool& moving, bool& positive, float rate) {
    if (moving) {
      offset = MoveTowards(offset, target, s * rate * dt);
      if (offset == target) {
        // The side changes on arrival, so the swings alternate around the base.
        moving = false;
        positive = !positive;
      }
      return;
    }
    // Picks the next turning point on the current side. With strength 2.0, r lies between -0.7 and
    // 4.7: on the positive side 3 gives target 3, while -0.5 has the wrong sign and gives 2. The
    // negative side mirrors this.
    const float r = g_Engine->Random_FloatInRange(t - 2.7f, t + 2.7f);
    if (positive)
      target = r > 0.0f ? r : t;
    else
      target = -r < 0.0f ? -r : -t;
    // At strength 0 no new move begins, which lets the shake end.
    if (shake_strength > 0.0f) moving = true;
  };
  axis(shake_offset.x, shake_target.x, shake_moving_x, shake_positive_x, 85.0f);
  axis(shake_offset.y, shake_target.y, shake_moving_y, shake_positive_y, 87.0f);
  // Built from the base each time and not added to the last offset, so no drift builds up.
  g_ViewTransform.offsetX = shake_base.x + shake_offset.x;
  g_ViewTransform.offsetY = shake_base.y + shake_offset.y;
  if (g_CurrentGame) {
    const float scale = MoveTowards(g_CurrentGame->game_scale * 100.0f, 101.0f, 25.5f * dt);
    g_CurrentGame->game_scale = scale / 100.0f;
  }
}

// Fades from the parent game to the current one, and frees the parent at 255. With alpha_translate
// the full way takes 255 / 800, about 0.32 seconds; without it a frame of 4 ms already covers it,
// so the change looks immediate.
void CGameController::StepCrossFade(float dt) {
  const float speed = g_GameParams.alpha_translate ? 800.0f : 80000.0f;
  g_CrossFade = MoveTowards(g_CrossFade, 255.0f, speed * dt);
  if (g_CrossFade < 255.0f || !g_ParentGame) return;
  // The registry drops the game's fields while the game still exists. The pointer is then cleared,
  // because UpdateGamesWithAlpha tests it.
  g_WorldObjectRegistry.DeleteGameFields(TGameRef(g_ParentGame));
  delete g_ParentGame;
  g_ParentGame = nullptr;
}

// The two alphas add up to 255: at a cross-fade of 200 the parent is drawn with 55. The running
// flag is set only around the current game's update.
void CGameController::UpdateGamesWithAlpha(float dt) {
  if (g_CurrentGame) {
    g_GameUpdateRunning = true;
    g_CurrentGame->Update(dt);
    g_GameUpdateRunning = false;
    g_CurrentGame->SetAlpha(g_CrossFade);
  }
  if (g_ParentGame) {
    g_ParentGame->Update(dt);
    g_ParentGame->SetAlpha(255.0f - g_CrossFade);
  }
}

// Returns false when the rest of the frame is to be skipped, which only phases 2, 3 and 5 can ask
// for.
bool CGameController::RunPhase(float dt) {
  switch (phase) {
    case 2:
    case 3:
      return UpdatePlaying(dt);
    case 4:
      UpdateLevelWon(dt);
      break;
    case 5:
      return UpdateWindowClosing(dt);
    case 6:
      UpdateAfterStory();
      break;
    case 10: {
      // Play resumes unless a switch follows, so a refused request leaves the player in the
      // current game.
      phase = 2;
      // A game is reached when it was played from here before or when a
      // sub-game entry of the level names it: the saved set alone would keep
      // a hotspot's game closed until it had once been won. A passage's game
      // is another sub-location's, reached through the passage alone.
      const auto named = [this](const TSubGameDesc& entry) {
        return entry.game == requested_game && entry.sublocation == -1;
      };
      if (!g_CurrentLevelDesc || (!g_CurrentLevelDesc->sub_game_ids.count(requested_game) &&
                                  std::none_of(g_CurrentLevelDesc->subgames.begin(),
                                               g_CurrentLevelDesc->subgames.end(), named))) {
        requested_game = -1;
        break;
      }
      g_LevelMode = LEVEL_MODE_SWITCH_GAME;
      // With alpha_translate the switch happens now and the games cross-fade; otherwise the fader
      // is started first.
      if (g_GameParams.alpha_translate) {
        SwitchToRequestedGame();
      } else {
        const float speed = 600.0f;
        fader.Start(false, false, false, &speed);
      }
      PlayControllerSound("subgame_click");
      break;
    }
    case 11:
      if (g_ProfileManager.GetCurrentProfile()) {
        bool emotionOk = true;
        // A sub-location whose dependencies are not met is refused without a sound. The request is
        // cleared in both cases, and play goes on.
        if (AreSubLocationDependenciesMet(requested_sub_location, g_CurrentLocation, emotionOk) &&
            g_CurrentLevelDesc) {
          GoToRequestedSubLocation();
          PlayControllerSound("subgame_click");
        }
      }
      requested_sub_location = -1;
      phase = 2;
      break;
    case 14:
      UpdateLeavingLocation();
      break;
    case 15:
      UpdateZoom(dt);
      break;
    // Phases such as 0, 7 and 16 have no work of their own here; a handler or story step moves the
    // level on.
    default:
      break;
  }
  return true;
}

// Updates the games first and then judges the result, in order of rank: a win, the special state,
// a sub-location request, a game request. Finished windows and the hint charge come only when no
// request has left the method early.
bool CGameController::UpdatePlaying(float dt) {
  if (g_CurrentGameDesc && g_CurrentGameDesc->sub_game && HintStepIs(ET_GIVE_INVENTORY_OBJECT))
    if (auto* panel = Layer2("toolbar_panel"))
      if (CBaseGui* search = panel->FindChild("SearchListBtn")) search->SetEnabled(false);
  if (g_Engine->Input_IsKeyHeld(kKeyF3)) {
    g_HintCharge = g_GameParams.hint_charge_time;
    static_cast<void>(g_AnimationLibrary.Play(g_HintAnim, true, true, true));
  }
  if (g_CheatsOn && g_Engine->Input_KeyWentDown(kKeyF1)) g_SkipCharge = 100.0f;
  // While the parent still fades out the offset is kept; it returns to zero once the parent is
  // gone.
  if (!g_ParentGame) g_SwitchZoomOffset = engVector(0.0f, 0.0f);
  if (g_CurrentGame) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    TGameProgress* record = SubLocationRecord();
    // Runs once for a profile's progress, as level_started_flag stays set afterwards.
    if (profile && record && record->game_flag_a && !profile->progress.level_started_flag) {
      profile->progress.level_started_flag = 1;
      g_HintTrigger = true;
      g_HintEvents.first_hidden_accept = true;
    }
  }
  g_LevelEndShown = false;
  g_Camera.Update();
  if (g_CurrentGame) {
    g_ViewTransform.scale = g_CurrentGame->game_scale;
    g_CurrentGame->UpdateEffects(dt);
  }
  // Clicks that close a window are handled before the window games update.
  for (TGame* rec : WindowRecords()) CloseFinishedWindowOnClick(rec->window_game);
  CBaseGui* hintButton = Hud("ButtonHint");
  const bool charged = g_HintCharge >= g_GameParams.hint_charge_time;
  if (hintButton) {
    // Keeps the button in step with the charge in both directions. An unfinished hint animation
    // delays the enabling, not the disabling.
    if (!hintButton->IsEnabled() && charged && (g_HintAnim == -1 || g_HintAnimIdle))
      hintButton->SetEnabled(HintAllowed());
    else if (hintButton->IsEnabled() && !charged)
      hintButton->SetEnabled(false);
  }
  StepCrossFade(dt);
  // The game plays on under a sub-sub-location window: its objects take clicks.
  const bool gameUnderDialogs = IsSystemDialogOpen() || GetOpenSubSubLocationDialog();
  // The scene's game stands still behind other modal dialogs, an open window, the editor and a
  // held start.
  if (g_CurrentGame && (!HasModalDialogs() || gameUnderDialogs) && !g_PlayHeld &&
      !g_EditingModeActive && !IsAnyWindowOpen())
    UpdateGamesWithAlpha(dt);
  // Cleared after counting, so a found object counts once.
  if (!g_FoundGlobalObject.empty()) {
    CountGlobalObject(g_FoundGlobalObject);
    g_FoundGlobalObject.clear();
  }
  if (!HasModalDialogs()) UpdateWindowGames(dt);
  // Once a switch has been chosen, no win and no further request is looked for in the old game.
  if (g_LevelMode == LEVEL_MODE_SWITCH_GAME) return true;
  // 13 and 14.
  const bool developerKey = g_CurrentGame && g_CheatsOn && g_Engine->Input_IsKeyHeld(kKeyF5);
  if (developerKey && (!PackInUse() || g_FastAccept)) {
    AddLevelScore(300000, false);
    if (HasCompletionFlag(g_CurrentGame)) g_CurrentGame->SetCompleted(true);
  }
  // The finish itself needs open data and a find list to finish.
  const bool developerFinish = developerKey && !PackInUse() && ToolbarListHasLines();
  if (g_CurrentGame && (developerFinish || g_CurrentGame->IsGoalReached()))
    ApplyActivationLists(g_CurrentGame);
  // The updates above may have left no current game, and what follows uses it without a test.
  if (!g_CurrentGame) {
    phase = 0;
    return true;
  }
  TGame* record = g_CurrentGame->GetGameDesc();
  // The win waits until the flying objects have landed.
  if ((developerFinish || g_CurrentGame->IsCompleted()) && g_FlyingObjectCount <= 0) {
    // Remembered because NextStoryStep asks for a completed game or this flag before it goes on to
    // the results.
    if (developerFinish) developer_finish = true;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (record && record->sub_game)
      if (TGameProgress* progress = SubLocationRecord()) progress->sub_game_ids.insert(record->n);
    PlayControllerSound("level_end");
    // A positive time_wait_end of the record wins: 2.5 waits 2.5 seconds, while 0 falls back to
    // the general setting.
    end_wait_time = record && record->time_wait_end > 0.0f ? record->time_wait_end
                                                           : g_GameParams.wait_time_for_game_end;
    if (record && record->sub_game && profile) profile->progress.next_game_started = 1;
    phase = 4;
    // The level's score joins the total once, here at the win.
    if (profile) profile->score += g_LevelScore;
    static_cast<void>(ShowLevelReward(record, true));
  } else if (g_CurrentGame->IsSpecialStateActive()) {
    phase = 7;
    PlayControllerSound("game_results");
  } else if (g_CurrentGame->sub_location_request != -1) {
    phase = 11;
    requested_sub_location = g_CurrentGame->sub_location_request;
    return true;
  } else if (g_CurrentGame->next_game_request != -1) {
    requested_game = g_CurrentGame->next_game_request;
    g_HintEvents.started_game = requested_game;
    // UpdateZoom measures its path from this offset, so it is taken before the view starts to
    // move.
    g_SwitchViewOffset = engVector(g_ViewTransform.offsetX, g_ViewTransform.offsetY);
    // The zoom comes first and moves on to phase 10 itself; without it the request is judged on
    // the next frame.
    if (g_ZoomToSubGame) {
      phase = 15;
      g_ParticleManager.Start(g_ScaleParticle);
      zoom_effect_time = 0.5f;
      zoom_speed = 100.0f;
    } else {
      phase = 10;
    }
    toolbar = Layer2("toolbar_panel");
    if (toolbar) {
      // Out at once, then back in over the next frames: the toolbar enters
      // again with the game it now serves.
      static_cast<void>(toolbar->StartSlide(true, true));
      static_cast<void>(toolbar->StartSlide(false, false));
    }
    g_ZoomToSubGame = false;
    return true;
  }
  // False means that a window is still closing; the hint must not charge meanwhile.
  if (!UpdateFinishedWindows(dt)) return false;
  if (!IsSystemDialogOpen()) g_HintCharge += dt;
  if (hintButton && g_HintCharge >= g_GameParams.hint_charge_time && !g_CurrentGame->IsMiniGame() &&
      !IsAnyWindowOpen() && (g_HintAnim == -1 || g_HintAnimIdle)) {
    hintButton->SetEnabled(HintAllowed());
    hintButton->SetVisible(true);
  }
  // Caps the charge at the full value, which g_FastHint reaches at once.
  if (g_HintCharge >= g_GameParams.hint_charge_time || g_FastHint)
    g_HintCharge = g_GameParams.hint_charge_time;
  return true;
}

// Updates the games in open windows, each by its progress state, and keeps the press that opened a
// window away from them until the button is released.
void CGameController::UpdateWindowGames(float dt) {
  // Window games run in window coordinates: the view offset is (0, 0).
  const CViewOffsetHold zero(engVector(0.0f, 0.0f));
  if (opening_press_held && !LeftButtonHeldAnyway()) opening_press_held = false;
  // A game that took the opening press as its own would act on the click
  // that opened it.
  const bool mute = opening_press_held && g_Engine->Input_IsEnabled();
  // Input is switched off only for this walk and only if it was on, so the line after the loop
  // restores what was there.
  if (mute) g_Engine->Input_SetEnabled(false);
  for (TGame* rec : WindowRecords()) {
    CBaseGame* game = rec->window_game;
    const int state = GetGameProgressState(rec->n);
    // States 0 and 2 drive the small window itself; in the other states the game is played, until
    // window_game_done stops it.
    if (state == 0 || state == 2)
      game->UpdateMiniWindow(dt);
    else if (!window_game_done)
      game->Update(dt);
    game->UpdateEffects(dt);
  }
  if (mute) g_Engine->Input_SetEnabled(true);
}

// Looks for a window game that is finished, pays its reward and hands it to phase 5. It returns
// false when the game's own small window has yet to close, so the reward waits for a later frame.
bool CGameController::UpdateFinishedWindows(float dt) {
  // Window games run in window coordinates: the view offset is (0, 0).
  const CViewOffsetHold zero(engVector(0.0f, 0.0f));
  for (TGame* rec : WindowRecords()) {
    CBaseGame* game = rec->window_game;
    if (!game) continue;  // closed by an earlier window of this walk
    if (window_game_done || window_inner_skipped) {
      if (window_inner_skipped) {
        AdvanceWindowGameToInnerView(game);
      } else {
        game->SetCompleted(true);
        window_close_delay = 0.0f;
        g_WindowFinishing = true;
        if (CBaseGui* panel = Layer2("toolbar_panel"))
          if (CBaseGui* list = panel->FindChild("list_game")) list->ResetContent();
        game->Update(dt);
        game->UpdateEffects(dt);
        // Set again so that completion stands whatever the update above did with it.
        game->SetCompleted(true);
      }
    }
    const int state = GetGameProgressState(rec->n);
    const bool noInnerView = rec->path_inside.empty() && rec->path_top.empty();
    // Four ways to finish: a state past 2; the inner view done in state 2; a completed game whose
    // small window is closed; or a window marked done that has no inner view to move to.
    const bool finished = state > 2 || (state == 2 && window_game_done) ||
                          (!game->IsMiniWindowOpen() && game->IsCompleted()) ||
                          (window_game_done && noInnerView);
    // Objects in flight must land first, so the window is looked at again on a later frame.
    if (finished && g_FlyingObjectCount > 0) continue;
    if (HasGameInnerView(game) && g_DevKeyF4) OnSkipMiniWindowButton(nullptr, this);
    if (!finished) continue;
    // The outer part is done but an inner view exists: the window changes to it instead of
    // closing, and its state rises from 1 to 2.
    if (state == 1 && !rec->path_inside.empty()) {
      AdvanceWindowGameToInnerView(game);
      continue;
    }
    const bool doneAtInnerView = state == 2 && window_game_done;
    if (!doneAtInnerView) {
      g_WindowFinishing = true;
      window_close_delay = g_GameParams.wait_time_for_game_end;
      if (state > 2) window_closing = true;
    }
    PlayControllerSound("mini_game_close");
    game->Update(dt);
    game->UpdateEffects(dt);
    // The game's own window closes before the reward.
    if (!doneAtInnerView && game->IsMiniWindowOpen() && state < 3) return false;
    // The update just made may have started new flights, so the count is tested again before the
    // reward.
    if (g_FlyingObjectCount > 0) continue;
    if (auto* panel = dynamic_cast<CToolbarPanel*>(Layer2("toolbar_panel")))
      panel->ShowInventoryMode();
    // UpdateWindowClosing deletes this game later; until then it stays alive so that its closing
    // can be drawn.
    finishing_window_game = game;
    static_cast<void>(ShowLevelReward(rec, true));  // a record without reward shows none
    ApplyActivationLists(game);
    window_reward_given = true;
    PlayAfterLevelConversation(rec);
    if (g_CurrentGame) g_CurrentGame->OnSubGameFinished(rec->n);
    StoreWindowStates(rec->n);
    phase = 5;
    // UpdateWindowClosing counts this time down, and falls back to window_close_delay when the
    // record sets none.
    g_WindowCloseTime = rec->mini_game_wait_time;
    window_close_delay = window_game_done ? 0.0f : g_GameParams.wait_time_for_game_end;
    window_game_done = false;
    g_WindowOpening = false;
    g_CurrentMiniGame = nullptr;
    // The scene's game is played again: the strip shows its items.
    if (IControllerInventory* strip = FindControllerInventory()) strip->Rebuild();
    // One window is closed at a time, because phase and finishing_window_game hold just one.
    break;
  }
  return true;
}

// Waits out the closing time, then for g_WindowOpenness to reach 0, and only then deletes the
// finished game and returns to play.
bool CGameController::UpdateWindowClosing(float dt) {
  // A conversation has opened over the window, so there is no reason to wait any longer.
  if (Shown("dialog_dialogs") || Shown("dialog_dialogs_obj")) g_WindowCloseTime = 0.0f;
  if (CBaseGui* skip = Layer2("SkipMiniWindowBtn")) skip->SetEnabled(false);
  window_game_done = true;
  g_Camera.Update();
  g_WindowCloseTime -= dt;
  if (!window_skip_done && !window_close_requested) window_closing = true;
  if (g_CurrentGame) g_CurrentGame->Update(dt);
  // 3. A window without its own wait takes the delay once.
  if (window_close_delay > 0.0f && g_WindowCloseTime < 0.0f) {
    g_WindowCloseTime = window_close_delay;
    window_close_delay = 0.0f;
  }
  // Made negative so the delay can't be taken a second time. With no wait of its own and dt 0.02
  // the time is -0.02 and becomes the delay, say 1.5; with a wait of 3 it is still 2.98 here, and
  // the delay is dropped.
  window_close_delay = -1.0f - dt;
  const bool press = g_Engine->Input_IsKeyHeld(kLeftButton) && !left_button_was_held;
  for (TGame* rec : WindowRecords()) {
    CBaseGame* game = rec->window_game;
    if (GetGameProgressState(rec->n) != 0)
      game->Update(dt);
    else
      game->UpdateMiniWindow(dt);
    game->UpdateEffects(dt);
    if (press) CloseFinishedWindowOnClick(game);
  }
  if (g_WindowCloseTime > 0.0f) return false;
  // The window is still visible, so its game must not be deleted yet.
  if (g_WindowOpenness != 0 && finishing_window_game) return true;
  if (finishing_window_game) {
    g_WindowFinishing = false;
    for (TGame* rec : WindowRecords()) {
      if (rec->window_game != finishing_window_game) continue;
      g_HintEvents.closed_mini_game = rec->n;
      // The scene's game keeps the skip values under the window game's number; fractions are cut,
      // so 87.6 is kept as 87.
      if (g_CurrentGame) {
        g_CurrentGame->sub_game_skip_times[rec->n] = static_cast<int>(g_SkipLineTimer);
        g_CurrentGame->sub_game_line_percents[rec->n] = static_cast<int>(g_SkipCharge);
      }
      // The other pointer to this game is cleared before the delete, so that nothing reaches the
      // freed object through it.
      if (g_CurrentMiniGame == rec->window_game) g_CurrentMiniGame = nullptr;
      delete rec->window_game;
      rec->window_game = nullptr;
    }
    finishing_window_game = nullptr;
    HideControl(Layer2("CloseMiniWindowBtn"));
    HideControl(Layer2("SkipMiniWindowBtn"));
    if (g_CurrentGame) {
      g_CurrentGame->RefreshObjects();
      g_CurrentGame->RefreshFindListPanel();
    }
    phase = 2;
    HideControl(Layer2("template_btn"));
    // A window asked for in the meantime opens only now, when the old one is gone and the phase is
    // back at 2.
    if (has_pending_window)
      OpenMiniGameWindow(pending_window_game, pending_window_data, pending_window_flag);
    return true;
  }
  phase = 2;
  HideControl(Layer2("template_btn"));
  return true;
}

// Keeps the picture alive for end_wait_time after the win, then gives control to the story. A
// record with a return_to_game_n does not wait.
void CGameController::UpdateLevelWon(float dt) {
  TGame* record = g_CurrentGame ? g_CurrentGame->GetGameDesc() : nullptr;
  if (auto* splash = dynamic_cast<CXDialog*>(Layer2("exit_splash"))) {
    if (CBaseGui* ok = splash->FindChild("button_ok")) {
      ok->SetVisible(true);
      ok->SetEnabled(!(record && record->no_active_continue));
    }
    for (const char* name : {"button_replay", "button_bonus"})
      if (CBaseGui* button = splash->FindChild(name)) {
        button->SetVisible(false);
        button->SetEnabled(false);
      }
  }
  StepCrossFade(dt);
  g_LevelEndShown = true;
  if (!HasModalDialogs() && !g_EditingModeActive) UpdateGamesWithAlpha(dt);
  for (TGame* rec : WindowRecords()) {
    rec->window_game->Update(dt);
    rec->window_game->UpdateEffects(dt);
  }
  end_wait_time -= dt;
  if (end_wait_time <= 0.0f || (record && record->return_to_game_n != -1)) {
    // Set before NextStoryStep, which may itself set phase 6 when no step is left; the other way
    // round that would be lost.
    phase = 0;
    g_HintEvents.level_accepted = true;
    fade_in_at_game = false;
    keep_fade_in = true;
    PlayControllerSound("game_end");
    PlayControllerSound("game_results");
    NextStoryStep();
  }
}

// Reached when the story queue is empty after a win. The conversation, the reward dialog and the
// last flights must be over before the results are shown.
void CGameController::UpdateAfterStory() {
  TGame* record = g_CurrentGame ? g_CurrentGame->GetGameDesc() : nullptr;
  if (record)
    if (TGameProgress* progress = SubLocationRecord()) progress->sub_game_ids.insert(record->n);
  // after_level_notified keeps the conversation from starting again on each frame of this phase.
  if (CBaseGui* dialogs = Layer2("dialog_dialogs");
      dialogs && !dialogs->IsVisible() && !after_level_notified) {
    PlayAfterLevelConversation(record);
    after_level_notified = true;
  }
  // The flights move on with the frame: at no time they would never land and
  // the splash would wait for them for good.
  if (g_FlyingObjectCount > 0 && g_CurrentGame)
    g_CurrentGame->UpdateEffects(g_Engine ? g_Engine->Timer_GetFrameDelta() : 0.0f);
  if (HasModalDialogs() || (Shown("Get_Object_After_Level") && !after_level_notified)) return;
  if (g_FlyingObjectCount <= 0) {
    ShowLevelEndSplash();
    // Reset for the next level, whose conversation would otherwise be left out.
    after_level_notified = false;
  }
}

// Waits for full darkness, then chooses one of three ways: the next location, the closing comics,
// or the end of the story in the main menu.
void CGameController::UpdateLeavingLocation() {
  if (fader.GetLevel() < 255.0f) {
    // Started only if it is not already darkening; a new start on each frame would interrupt the
    // fade under way.
    if (fader.GetState() != CBlackBlender::DARKENING) {
      const float speed = 500.0f;
      fader.Start(false, true, false, &speed);
    }
    return;
  }
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  g_NextLocationName =
      profile ? g_LevelList.GetNextName(profile->progress.location_name) : std::string();
  g_BackScreen.backLayer.ClearItems();
  if (!g_NextLocationName.empty()) {
    g_LevelMode = LEVEL_MODE_NONE;
    RequestSceneSwitch(kSceneNextLocation, false);
    phase = 0;
    return;
  }
  const TPlayerBlockDesc* block = g_CurrentLocation.FindPlayerBlock(g_CurrentPlayer);
  if (block && !block->comics_end.empty()) {
    // OnComicsEnded recognises this phase and finishes the story when the comics close.
    phase = 16;
    auto* comics = dynamic_cast<CComicsDialog*>(Layer2("comics_dialog"));
    if (comics && g_CurrentLevelDesc) {
      comics->SetPages(block->comics_end, g_LocationResources.get());
      comics->Show();
    }
    return;
  }
  if (profile) {
    profile->progress.story_completed = 1;
    profile->Save();
  }
  g_LevelMode = LEVEL_MODE_LOCATION_FINISHED;
  RequestSceneSwitch(kSceneMainMenu, false);
  phase = 0;
}

// Enlarges the game from its present scale to 1.3 while the view drifts towards the chosen place,
// then hands over to phase 10.
void CGameController::UpdateZoom(float dt) {
  if (!g_CurrentGame) {
    phase = 10;
    return;
  }
  g_CurrentGame->Update(dt);
  g_CurrentGame->UpdateEffects(dt);
  const engVector target(g_SwitchZoomOffset.x, -g_SwitchZoomOffset.y);
  const engVector d(target.x - g_SwitchViewOffset.x, target.y - g_SwitchViewOffset.y);
  // The share of the path covered, in percent, follows the scale: 1.15 gives 15, and the final 1.3
  // gives 30. The view therefore moves 30 percent of the way, 60 units for a distance of 200.
  const float p = (g_CurrentGame->game_scale * 1000.0f - 1000.0f) / 1000.0f * 100.0f;
  const float length = d.Length();
  // The direction is divided by the length, so a view already at its target must skip this.
  if (length > 0.0f) {
    g_ViewTransform.offsetX = g_SwitchViewOffset.x + d.x / length * (length * p / 100.0f);
    g_ViewTransform.offsetY = g_SwitchViewOffset.y + d.y / length * (length * p / 100.0f);
  }
  // The zoom speeds up as it goes. From 100 with 700 added each second, the 300 steps from 1000 to
  // 1300 take about 0.8 seconds.
  zoom_speed = MoveTowards(zoom_speed, 1600.0f, 700.0f * dt);
  const float scale = MoveTowards(g_CurrentGame->game_scale * 1000.0f, 1300.0f, zoom_speed * dt);
  g_CurrentGame->game_scale = scale / 1000.0f;
  if (scale >= 1300.0f) {
    phase = 10;
    g_SwitchViewOffset = engVector(g_ViewTransform.offsetX, g_ViewTransform.offsetY);
  }
  g_ViewTransform.scale = g_CurrentGame->game_scale;
  g_CameraScrollAllowed = false;
}

// Fades the toolbar by whether the mouse is over it, but only in lock states 2 and 3. Fade state 0
// shows it at once, 1 fades it out, and 2 waits and decides. It takes the frame time itself, since
// no dt is passed.
void CGameController::UpdateToolbarFade() {
  if (!toolbar) return;
  CBaseGui* lock = toolbar->FindChild("LockBtn");
  const auto* lockButton = dynamic_cast<const CButton*>(lock);
  const int lockState = lockButton ? lockButton->GetButtonState() : 0;
  if (lockState != 2 && lockState != 3) return;
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const bool over = toolbar->Contains(mx, my);
  if (over && toolbar_alpha >= 255.0f) return;
  const float dt = g_Engine->Timer_GetFrameDelta();
  switch (toolbar_fade_state) {
    case 0:
      toolbar_alpha = 255.0f;
      SetToolbarAlpha(255);
      toolbar_fade_state = 2;
      break;
    case 1:
      // toolbar_alpha keeps the fraction that the cast below cuts off, so short frames still add
      // up. The full fade takes 255 / 300 = 0.85 seconds.
      toolbar_alpha = MoveTowards(toolbar_alpha, 0.0f, 300.0f * dt);
      SetToolbarAlpha(static_cast<int>(toolbar_alpha));
      if (toolbar_alpha <= 0.0f) toolbar_fade_state = 2;
      break;
    default:
      if (over && toolbar_alpha < 255.0f)
        toolbar_fade_state = 0;
      else if (!over && toolbar_alpha > 0.0f)
        toolbar_fade_state = 1;
      // Comes after the mouse test and overrules it: the toolbar must be visible while objects fly
      // or sub_game_flag is set.
      if (g_FlyingObjectCount > 0 || (g_CurrentGame && g_CurrentGame->sub_game_flag))
        toolbar_fade_state = 0;
      break;
  }
}

// The results dialog appears for a match-3 game or when no game is left, unless no_end_dialog is
// set. Otherwise the level goes on as if the player had accepted the results.
void CGameController::ShowLevelEndSplash() {
  if (!g_GameParams.no_end_dialog && (!g_CurrentGame || g_CurrentGame->IsMatch3Game())) {
    if (auto* splash = dynamic_cast<CXDialog*>(Layer2("exit_splash"))) {
      if (auto* score = dynamic_cast<CText*>(splash->FindChild("score")))
        score->SetText(FormatWideText(u"%d", g_LevelScore));
      if (auto* time = dynamic_cast<CText*>(splash->FindChild("time")))
        time->SetText(FormatWideText(u"%d", g_CurrentGame ? g_CurrentGame->GetTotalPlayTime() : 0));
      if (auto* results = dynamic_cast<CLevelEndDialog*>(splash)) {
        results->score = g_LevelScore;
        results->bonus = 0;
        results->time = g_CurrentGame ? float(g_CurrentGame->GetTotalPlayTime()) : 0.0f;
      }
      splash->Show();
    }
    return;
  }
  OnExitSplashResult(true);
}

// Accepting completes the level. Declining loads the game named by sub_game_translate in the same
// sub-location, after the present one is saved and its fields are removed.
void CGameController::OnExitSplashResult(bool accepted) {
  if (exit_splash_locked) return;
  PlayControllerSound("end_level_dlg_activate");
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  TGame* record = g_CurrentGame ? g_CurrentGame->GetGameDesc() : nullptr;
  if (accepted) {
    // The level's score joined the total when it was won; a level restored
    // into its results has added it already.
    if (CanLeaveLevel() || g_GameParams.global_map) {
      CompleteLevel();
    } else {
      phase = 3;
      // Set only around this save, so that later saves are not taken for the completing one.
      g_CompletingLevel = true;
      SaveGameProgress(false);
      g_CompletingLevel = false;
    }
  } else {
    // BuildStorySteps reads this to leave out the map in front of the replayed game.
    restarting = true;
    TGame* translate = nullptr;
    if (record && g_CurrentSubLocationDesc)
      for (TGame& game : g_CurrentSubLocationDesc->Games)
        if (game.n == record->sub_game_translate) translate = &game;
    if (!translate) return;
    SaveGameProgress(false);
    g_SwitchingGame = true;
    g_WorldObjectRegistry.DeleteAllFields();
    StartLevel(g_CurrentSubLocation, translate->n, true, false, false, false);
    g_SwitchingGame = false;
    phase = 2;
  }
  // The laboratory map opens by itself once in a profile's progress; the flag then keeps later
  // levels from opening it.
  if (profile && !profile->progress.laboratory_shown && record && record->in_lab) {
    OnButtonMap(Hud("ButtonMap"), this);
    profile->progress.laboratory_shown = 1;
  }
}

void CGameController::OnSkipButton() {
  if (!g_GameParams.global_map && !g_FreePlayMode && !CanLeaveLevel()) return;
  CompleteLevel();
}

bool CGameController::CanLeaveLevel() {
  if (!g_CurrentSubLocationDesc || !g_CurrentLevelDesc) return true;
  // Only the last game of a sub-location can be held back, by the game's
  // answer on the other sub-locations; the games answer none here.
  return true;
}

// Closes the window on a new press outside its game, or on the game's exit mask. It does not
// itself test that the game is finished, and it leaves windows opened by auto play and the
// FIND_OBJ hint step alone.
void CGameController::CloseFinishedWindowOnClick(CBaseGame* game) {
  if (!game || HintStepIs(FIND_OBJ)) return;
  const bool press = g_Engine->Input_IsKeyHeld(kLeftButton) && !left_button_was_held;
  if (!press || game->auto_play_opened) return;
  if (game->IsMouseOverGame() && !IsMouseOverExitMask(game)) return;
  OnCloseMiniWindowButton(nullptr, this);
  g_WindowCloseTime = 0.0f;
  // With scene clicks off, the end of Update clears g_SceneClickReleased for this same press.
  g_SceneClickEnabled = false;
}

// Replaces the window's content by the inner view and raises the progress state, all within one
// frame.
void CGameController::AdvanceWindowGameToInnerView(CBaseGame* game) {
  if (!game) return;
  TGame* record = game->GetGameDesc();
  game->SetCompleted(true);
  if (record) AdvanceGameProgressState(record->n);
  window_inner_skipped = false;
  game->SetMiniWindowClosed(false);
  // The outer view's fields must go before the inner view is loaded, or they would remain
  // registered beside it.
  g_WorldObjectRegistry.DeleteGameFields(TGameRef(game));
  if (record) static_cast<void>(game->LoadInsideView(record));  // an empty view stays empty
  // The new view is updated at once, so it does not stand unprepared until the next frame.
  // Completion is set again afterwards, as the updates may have changed it.
  const float dt = g_Engine->Timer_GetFrameDelta();
  game->UpdateMiniWindow(dt);
  game->Update(dt);
  game->SetCompleted(true);
}
