// Mini-game windows: a sub-game opened in a framed window over the scene,
// its saved state in the sub-location's progress, the fade, the close and
// skip buttons and the exit mask.
#include <algorithm>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/HintManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/GameHudQueries.h"
#include "gui/BaseListBox.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/XDialog.h"
#include "gui/hud/ToolbarPanel.h"
#include "gui/hud/XPalette.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/CircleCounters.h"
#include "world/controller/ControllerInventory.h"
#include "world/controller/GameController.h"
#include "world/controller/HudDrawing.h"
#include "world/controller/HudFlags.h"
#include "xml/GameParams.h"

// Runs sub-games in a window above the scene's own game. OpenMiniGameWindow creates the game,
// restores its saved texts and puts it in the open_windows map of g_CurrentGameDesc, where a
// non-null window_game marks a window as open. The button handlers just set flags;
// RenderMiniGameWindows reads them, fades g_WindowOpenness between 0 and 255 and calls
// CloseMiniGameWindows once a requested fade reaches 0. Closing saves state, deletes the games and
// gives hints and inventory back to the scene. This flag is true while a window's hint script
// replaces the scene's, so that closing knows to reload the scene's.
bool g_WindowHintsLoaded = false;

namespace {

// Games of this type are drawn after the scene objects instead of before them, see
// RenderMiniGameWindows.
constexpr int kMatch3GameType = 14;
// Opening a game of this type leaves a running inventory drag alone, where other types cancel it.
constexpr int kInventoryOnlyGameType = 18;
constexpr int kLeftButton = 1;  // engine key code of the left mouse button

CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(2, name); }

CToolbarPanel* Toolbar() { return dynamic_cast<CToolbarPanel*>(Layer2("toolbar_panel")); }

// Ends a drag of the inventory strip without an event; a strip that carries
// nothing has nothing to close.
void CloseInventoryStrip() {
  if (IControllerInventory* strip = FindControllerInventory(); strip && strip->IsDragging())
    strip->CancelDrag();
}

// Enabled and visible change together, so a hidden button cannot stay clickable. A null control is
// accepted, which lets callers pass a lookup result straight in.
void ShowControl(CBaseGui* control, bool on) {
  if (!control) return;
  control->SetEnabled(on);
  control->SetVisible(on);
}

bool IsDialogShown(const char* name) {
  CBaseGui* dialog = Layer2(name);
  return dialog && dialog->IsVisible();
}

// The volume comes from the current profile, so without a profile nothing is played.
void PlayWindowSound(const char* name) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  static_cast<void>(g_SoundManager.Play(name, false, profile->options.sound_volume, true));
}

// Looks the record up by g_CurrentSubLocation, so texts are read and stored for whichever
// sub-location is current at the time of the call. Null without a profile; callers must check.
TGameProgress* WindowProgressRecord() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? profile->progress.FindGameProgress(g_CurrentSubLocation) : nullptr;
}

// A missing entry and an empty one give the same result, so callers cannot tell a game that was
// never stored from one stored empty.
std::string TextOf(const std::map<int32_t, std::string>& texts, int n) {
  const auto it = texts.find(n);
  return it == texts.end() ? std::string() : it->second;
}

// A record whose four state texts are one text; the scene path rides in
// extra_text, which no store keeps.
TGameProgress StateRecord(const std::string& text, const std::string& path) {
  TGameProgress record;
  record.scene_text = record.list_scene_text = record.initial_scene_text = record.sub_game_text =
      text;
  record.extra_text = path;
  return record;
}

// The text a window's saved record stands for: state text 4, else 1, else 3.
const std::string& ChosenText(const TGameProgress& record) {
  if (!record.sub_game_text.empty()) return record.sub_game_text;
  if (!record.scene_text.empty()) return record.scene_text;
  return record.initial_scene_text;
}

// Null for an empty name or when no location resources are loaded, so a window without some skin
// part gets a null sprite there.
engQuadSprite* LocationSprite(const std::string& name) {
  if (!g_LocationResources || name.empty()) return nullptr;
  return g_LocationResources->GetSprite(name);
}

// The type in the game's record wins over the one held by the game itself, which serves only when
// there is no record. No game at all gives 0.
int GameTypeOf(const CBaseGame* game) {
  const TGame* record = game ? game->GetGameDesc() : nullptr;
  return record ? record->game_type : (game ? game->game_type : 0);
}

// Moves value toward target by step, landing exactly on it.
bool MoveToward(int& value, int target, float step) {
  const int delta = std::max(1, static_cast<int>(step));
  if (value < target)
    value = std::min(target, value + delta);
  else if (value > target)
    value = std::max(target, value - delta);
  return value == target;
}

}  // namespace

void CGameController::OpenMiniGameWindow(int gameNumber, TSubGameDesc* hotspot, uint8_t autoPlay) {
  // While another window game is finishing, one request is parked in the pending fields instead of
  // being opened. A further request during that time finds has_pending_window set and is dropped
  // by the next check.
  if (finishing_window_game && !has_pending_window) {
    pending_window_game = gameNumber;
    pending_window_data = hotspot;
    pending_window_flag = autoPlay;
    has_pending_window = true;
    return;
  }
  if (!g_CurrentSubLocationDesc || !g_CurrentGameDesc || finishing_window_game) return;
  window_reward_given = false;
  TGame* rec = g_CurrentSubLocationDesc->FindGame(gameNumber);
  if (!rec) return;
  std::unique_ptr<CBaseGame> made = CreateGame(rec->game_type);
  if (!made) return;
  // From here the raw pointer is the owner. CloseMiniGameWindows deletes it through
  // rec->window_game, so nothing between here and the assignment to rec may return early.
  CBaseGame* game = made.release();  // owned by the record's window entry from here on

  g_WindowOpening = true;
  g_CurrentMiniGame = game;
  game->auto_play_opened = autoPlay;
  window_game_done = false;
  rec->window_game = game;
  // The entry must be in the map before StoreWindowStates is called further down, because that
  // method walks open_windows to find what to save.
  g_CurrentGameDesc->open_windows[gameNumber] = rec;
  // The click that opened the window is not the strip's.
  if (IControllerInventory* strip = FindControllerInventory(); strip && strip->IsDragging())
    strip->ForgetClick();
  game->SetGameDesc(rec);
  game->game_params = rec->game_params;
  game->sub_games = rec->subgames;
  game->sub_game_flag = rec->sub_game ? 1 : 0;
  game->game_desc_local = rec->game_desc_local;
  game->skip_line_time = g_GameParams.wait_time_skip_line;
  game->skip_line_charge = g_GameParams.procent_line_int;

  TGameProgress* progress = WindowProgressRecord();
  const TGameProgress first =
      StateRecord(progress ? TextOf(progress->game_texts, gameNumber) : std::string(), rec->path);
  // First opening of this game in this sub-location. State 0 is the one in which the top scene is
  // drawn, so a game without path_top is advanced out of it at once. This has to come before the
  // state is read below.
  if (progress && !progress->game_states.contains(gameNumber)) {
    progress->game_states[gameNumber] = 0;
    if (rec->path_top.empty()) AdvanceGameProgressState(gameNumber);
  }
  if (hotspot) {
    const TSubGameBlock& skin = hotspot->sub_game_block;
    game->window_back_sprite = LocationSprite(skin.back_spt);
    game->window_upper_sprite = LocationSprite(skin.back_over_spt);
    game->window_inner_upper_sprite = LocationSprite(skin.back_over_mg_special_spt);
    game->window_blur_sprite = LocationSprite(skin.blur_back_spt);
    game->window_inner_back_sprite = LocationSprite(skin.spt_back_minigame);
    game->window_back_pos = skin.window_pos;
  }
  const TGameProgress second = StateRecord(
      progress ? TextOf(progress->game_texts_outer, gameNumber) : std::string(), rec->path_inside);

  // Without a progress record the game still loads fresh and starts, so a
  // window never plays a game that was neither loaded nor initialised.
  bool restored = false;
  if (progress) {
    // Both restores are run into named results before they are combined, so a success of the first
    // does not short-circuit the second. Either one succeeding is enough to skip the fresh load.
    const bool r1 = game->RestoreFromRecord(&first, true);
    const bool r2 = game->RestoreOuterFromRecord(&second, true);
    restored = r1 || r2;
  }
  if (!restored) static_cast<void>(game->LoadGame(rec));  // a game that cannot load stays empty

  const int state = GetGameProgressState(gameNumber);
  // State 2 is the finished game. Its item list is emptied together with the linked list, so no
  // names to find remain shown.
  if (state == 2) {
    game->SetMiniWindowClosed(false);
    if (auto* list = dynamic_cast<CBaseListBox*>(GetGameListWidget())) {
      list->Clear();
      if (CBaseListBox* linked = list->GetLinkedList()) linked->Clear();
    }
  }

  // Button places are relative to the window: window_pos (100, 50) with button_delta (300, -10)
  // puts the close button at (400, 40). Without a hotspot both parts are default vectors.
  const engVector origin = hotspot ? hotspot->sub_game_block.window_pos : engVector();
  if (CBaseGui* close = Layer2("CloseMiniWindowBtn")) {
    ShowControl(close, true);
    const engVector at = origin + (hotspot ? hotspot->sub_game_block.button_delta : engVector());
    close->Move(at.x, at.y);
  }
  if (CBaseGui* skip = Layer2("SkipMiniWindowBtn")) {
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // The skip button is shown in any case, but reacts only if the profile's options allow
    // skipping.
    skip->SetEnabled(profile && profile->options.skip_allowed);
    skip->SetVisible(true);
    const engVector at =
        origin + (hotspot ? hotspot->sub_game_block.button_skip_delta : engVector());
    skip->Move(at.x, at.y);
  }

  // A finished game is set up through InitFinished instead of Init, so it is not started anew.
  // State 0 and 1 both take the Init path, and a game that needs the check button begins as not
  // completed.
  if (state == 2) {
    static_cast<void>(game->InitFinished());
  } else {
    static_cast<void>(game->Init());
    if (game->NeedsCheckButton()) game->SetCompleted(false);
  }
  // The strip shows the items of the game played, now the window's, with
  // those its Init handed out.
  if (IControllerInventory* strip = FindControllerInventory()) strip->Rebuild();
  PlayWindowSound("mini_game_open");
  // Saves right after the setup, so the record already holds texts for this game even if the
  // player does nothing in it.
  if (progress) StoreWindowStates(-1);

  // Skip values kept from an earlier opening replace the defaults taken from g_GameParams. They
  // must be applied before the copy to g_SkipLineTimer and g_SkipCharge, which hold the running
  // values while the window is open and are written back on closing.
  if (g_CurrentGame) {
    const auto time = g_CurrentGame->sub_game_skip_times.find(gameNumber);
    if (time != g_CurrentGame->sub_game_skip_times.end())
      game->skip_line_time = static_cast<float>(time->second);
    const auto line = g_CurrentGame->sub_game_line_percents.find(gameNumber);
    if (line != g_CurrentGame->sub_game_line_percents.end())
      game->skip_line_charge = static_cast<float>(line->second);
  }
  g_SkipLineTimer = game->skip_line_time;
  g_SkipCharge = game->skip_line_charge;
  opening_press_held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  game->UpdateMiniWindow(0.0f);

  if (state == 1 && rec->game_type != kInventoryOnlyGameType) CloseInventoryStrip();
  // The window borrows the hint manager and the scene game's hint_position. The scene's position
  // goes to saved_hint_position first, since the next assignments overwrite it; then the window's
  // kept position, or 0 on a first opening, takes its place. CloseMiniGameWindows reverses this.
  if (state == 1 && !rec->hint_path_name.empty() && g_CurrentGame) {
    game->hint_position = 0;
    g_CurrentGame->saved_hint_position = g_CurrentGame->hint_position;
    const auto kept = g_CurrentGame->sub_game_hint_positions.find(gameNumber);
    if (kept != g_CurrentGame->sub_game_hint_positions.end()) game->hint_position = kept->second;
    g_CurrentGame->hint_position = game->hint_position;
    // A game without a hint script plays without steps.
    static_cast<void>(g_HintManager.Load(rec->hint_path_name, rec->hint_path_res));
    g_WindowHintsLoaded = true;
  }
  g_HintEvents.started_game = rec->n;
  if (CToolbarPanel* panel = Toolbar()) panel->SetupForGame(game);
  has_pending_window = false;
}

// Saves both the main and the outer state of each open window into the progress record. The game
// whose number equals forgetGame gets empty texts instead; the callers here pass -1 to keep them.
// Entries whose window_game is null are skipped, so the stored texts of closed windows stay as
// they were.
void CGameController::StoreWindowStates(int forgetGame) {
  TGameProgress* progress = WindowProgressRecord();
  if (!progress || !g_CurrentGameDesc) return;
  for (const auto& [number, rec] : g_CurrentGameDesc->open_windows) {
    if (!rec || !rec->window_game) continue;
    TGameProgress first, second;
    static_cast<void>(rec->window_game->SaveStateToRecord(first));  // an empty record stores empty
    static_cast<void>(rec->window_game->SaveOuterStateToRecord(second));
    const bool forget = number == forgetGame;
    progress->game_texts[number] = forget ? std::string() : ChosenText(first);
    progress->game_texts_outer[number] = forget ? std::string() : ChosenText(second);
  }
}

void CGameController::CloseMiniGameWindows() {
  if (window_reward_given) return;
  CloseInventoryStrip();
  PlayWindowSound("mini_game_close");
  g_WindowFinishing = false;
  window_close_delay = 0.0f;
  if (!g_CurrentGameDesc) return;
  // Must run before the loop below, which deletes the games whose state is saved here.
  StoreWindowStates(-1);
  for (auto& [number, rec] : g_CurrentGameDesc->open_windows) {
    if (!rec || !rec->window_game) continue;
    CBaseGame* game = rec->window_game;
    // A window closed with both goals reached counts as finished. The scene's game is told and the
    // activation lists are applied while the window's game still exists, as ApplyActivationLists
    // takes it as its argument.
    if (game->IsGoalReached() && game->IsActionGoalReached() && !window_reward_given) {
      if (g_CurrentGame) g_CurrentGame->OnSubGameFinished(number);
      ApplyActivationLists(game);
    }
    g_HintEvents.closed_mini_game = rec->n;
    // While the window's hints are loaded, the scene game's hint_position is really the window's,
    // so it is kept under the window's number. The flag is cleared only after the loop because
    // this test depends on it.
    if (g_WindowHintsLoaded && g_CurrentGame)
      g_CurrentGame->sub_game_hint_positions[number] = g_CurrentGame->hint_position;
    if (g_CurrentGame) {
      // The running values are cut to whole numbers: a timer of 12.8 is stored as 12, and the next
      // opening resumes from 12.
      g_CurrentGame->sub_game_skip_times[number] = static_cast<int>(g_SkipLineTimer);
      g_CurrentGame->sub_game_line_percents[number] = static_cast<int>(g_SkipCharge);
    }
    if (g_CurrentMiniGame == game) g_CurrentMiniGame = nullptr;
    // The map entry stays and only its pointer is cleared, which is why loops over open_windows
    // test window_game. Clearing g_CurrentMiniGame and this pointer before the delete leaves
    // neither pointing at a freed game.
    rec->window_game = nullptr;
    delete game;
    finishing_window_game = nullptr;
    // Purging comes after the delete, when the closed game no longer holds on to its textures.
    if (g_LocationResources) g_LocationResources->PurgeUnusedTextures();
  }
  if (g_CurrentGame) {
    // Puts back the scene's hint position saved at opening and reloads the scene's script. Skipped
    // if the window had no hints of its own, since then the scene's were never replaced.
    if (g_WindowHintsLoaded) {
      g_WindowHintsLoaded = false;
      g_CurrentGame->hint_position = g_CurrentGame->saved_hint_position;
      g_CurrentGame->saved_hint_position = -1;
      // A game without a hint script plays without steps.
      static_cast<void>(g_HintManager.Load(g_CurrentGame->hint_file, g_CurrentGame->hint_res_file));
    }
    g_CurrentGame->RefreshObjects();
    g_CurrentGame->RefreshFindListPanel();
  }
  if (CToolbarPanel* panel = Toolbar()) panel->ShowInventoryMode();
  ShowControl(Layer2("template_btn"), false);
  window_reward_given = false;
  g_WindowOpening = false;
  g_CurrentMiniGame = nullptr;
  // The scene's game is played again: the strip shows its items.
  if (IControllerInventory* strip = FindControllerInventory()) strip->Rebuild();
}

// Plain callback: the controller arrives as context. It records a request and leaves the closing
// to RenderMiniGameWindows, so the games are not deleted inside a button event.
void CGameController::OnCloseMiniWindowButton(void* /*sender*/, void* context) {
  auto* self = static_cast<CGameController*>(context);
  if (!g_CurrentGameDesc) return;
  for (const auto& [number, rec] : g_CurrentGameDesc->open_windows) {
    if (!rec || !rec->window_game) continue;
    // A finished game showing its inside scene with the action goal flag set goes the
    // window_skip_done way: the fade runs and the buttons are hidden, but that branch does not
    // itself call CloseMiniGameWindows.
    if (!rec->path_inside.empty() && GetGameProgressState(number) == 2 &&
        rec->window_game->IsActionGoalFlagSet()) {
      self->window_skip_done = true;
      return;
    }
  }
  self->window_close_requested = true;
  // A positive g_WindowCloseTime holds back the fade, so with a dialog on screen it is zeroed to
  // let the fade begin at the next render.
  if (IsDialogShown("dialog_dialogs") || IsDialogShown("dialog_dialogs_obj"))
    g_WindowCloseTime = 0.0f;
}

// Applies the preset state to the open games, then decides what follows. If one of them has an
// inside scene, the window stays open and window_inner_skipped is set. Otherwise the game is
// marked done and the window fades, after the record's mini_game_wait_time has run down in
// g_WindowCloseTime.
void CGameController::OnSkipMiniWindowButton(void* /*sender*/, void* context) {
  auto* self = static_cast<CGameController*>(context);
  if (!g_CurrentGameDesc) return;
  bool inner = false;
  for (const auto& [number, rec] : g_CurrentGameDesc->open_windows) {
    if (!rec) continue;
    if (rec->window_game) {
      rec->window_game->ApplyPresetState();
      if (!rec->path_inside.empty()) {
        inner = true;
        continue;
      }
    }
    g_WindowCloseTime = rec->mini_game_wait_time;
  }
  self->window_skip_done = !inner;
  self->window_inner_skipped = inner;
  if (!inner) self->window_game_done = true;
}

void CGameController::SetGameDescLocal(CBaseGame* game, const std::string& text) {
  if (game) game->game_desc_local = text;
}

// An open window takes the press before the scene's game does. With several open, the first in the
// map's order gets it and the search stops.
void CGameController::OnTemplateButton() {
  if (g_CurrentGameDesc) {
    for (const auto& [number, rec] : g_CurrentGameDesc->open_windows) {
      if (rec && rec->window_game) {
        rec->window_game->OnCheckButton();
        return;
      }
    }
  }
  if (g_CurrentGame) g_CurrentGame->OnCheckButton();
}

void CGameController::HideTemplateButton() { ShowControl(Layer2("template_btn"), false); }

bool CGameController::IsAnyWindowOpen() const {
  if (!g_CurrentGameDesc) return false;
  for (const auto& [number, rec] : g_CurrentGameDesc->open_windows)
    if (rec && rec->window_game) return true;
  return false;
}

// Tells whether the game's own play view is the one on show, as opposed to its top or inside
// scene. With path_inside set and path_top empty, states 0 and 1 give true and state 2 gives
// false. A game with neither path, or without a record, is judged by IsMiniGame.
bool HasGameInnerView(CBaseGame* game) {
  if (!game) return false;
  const TGame* rec = game->GetGameDesc();
  if (!rec) return game->IsMiniGame();
  const int state = GetGameProgressState(rec->n);
  if (state == 0 && !rec->path_top.empty()) return false;
  if (state == 2 && !rec->path_inside.empty()) return false;
  return !rec->path_inside.empty() || !rec->path_top.empty() || game->IsMiniGame();
}

// Fills a table of function pointers through which game code reaches the HUD and the controller.
// The lambdas look up g_GameController and the palette at call time, so the table may be installed
// before either exists.
void InstallGameHudQueries() {
  g_GameHudQueries.isPointOverToolbar = &IsPointOverToolbar;
  g_GameHudQueries.hasInnerView = &HasGameInnerView;
  g_GameHudQueries.openMiniGameWindow = [](int gameNumber, TSubGameDesc* hotspot,
                                           uint8_t autoPlay) {
    if (g_GameController) g_GameController->OpenMiniGameWindow(gameNumber, hotspot, autoPlay);
  };
  g_GameHudQueries.requestNextLocation = [] {
    if (g_GameController) g_GameController->RequestNextLocation();
  };
  g_GameHudQueries.toolbarWidget = &GetToolbarWidget;
  g_GameHudQueries.slideBackToolbarWidget = &SlideBackToolbarWidget;
  g_GameHudQueries.setToolbarWidgetVisible = &SetToolbarWidgetVisible;
  g_GameHudQueries.drawOffscreenHintArrow = &DrawOffscreenHintArrow;
  g_GameHudQueries.circleCounterPosition = &GetCircleCounterPosition;
  g_GameHudQueries.setModeButtonsEnabled = &SetLaboratoryButtonsEnabled;
  g_GameHudQueries.paletteSelection = [](int out[2]) {
    const auto* palette = dynamic_cast<CXPalette*>(Layer2("main_palette"));
    if (!palette) return false;
    int chosen[2] = {-1, -1};
    // out is written only when both a selection and a paint exist. The true returned below merely
    // says that there is a palette, so the caller has to preset out to recognise an empty choice.
    if (palette->GetSelection(chosen) && palette->GetSelectedPaint()) {
      out[0] = chosen[0];
      out[1] = chosen[1];
    }
    return true;
  };
  g_GameHudQueries.paletteView = [](TPaletteView& out) {
    const auto* palette = dynamic_cast<CXPalette*>(Layer2("main_palette"));
    if (!palette) return false;
    out.state = palette->GetState();
    out.has_paint = palette->GetSelectedPaint() != nullptr;
    out.cursor = palette->GetCursor();
    // The big paint mask is preferred and the plain big sprite is the fallback. Without a selected
    // brush out.brush keeps what the caller put there.
    if (const TPaletteElementXML* brush = palette->GetSelectedBrush())
      out.brush = brush->spr_big_paint_mask ? brush->spr_big_paint_mask : brush->spr_big;
    out.grab_offset = palette->GetGrabOffset();
    return true;
  };
  g_GameHudQueries.setPaletteDrawBrush = [](bool draw) {
    if (auto* palette = dynamic_cast<CXPalette*>(Layer2("main_palette")))
      palette->SetDrawBrush(draw);
  };
  g_GameHudQueries.clearPaletteSelection = [] {
    if (auto* palette = dynamic_cast<CXPalette*>(Layer2("main_palette"))) palette->ClearSelection();
  };
}

// Tests the mouse against the shape of the exit mask and sets the translate arrow as a side
// effect. The early returns leave the arrow untouched.
bool CGameController::IsMouseOverExitMask(CBaseGame* game) const {
  TGame* rec = game ? game->GetGameDesc() : nullptr;
  if (!rec || !g_LocationResources || !g_CurrentGame || rec->mask_exit.empty() ||
      g_CurrentGame->IsMouseOverInterface())
    return false;
  // The sprite is looked up on first use and kept in the record, so later calls skip the search by
  // name.
  if (!rec->mask_exit_sprite)
    rec->mask_exit_sprite = g_LocationResources->GetSprite(rec->mask_exit);
  if (!rec->mask_exit_sprite) return false;
  engVector mouse;
  GetMousePos(&mouse.x, &mouse.y);
  // Into the mask's own coordinates: mouse (420, 310) with the mask at (400, 300) tests the point
  // (20, 10).
  const engVector point = mouse - rec->mask_exit_pos;
  game->ShowTranslateArrow(true);
  const bool hit =
      SpriteAlphaHitTest(rec->mask_exit_sprite, point, 0.0f, 0.5f, false, false, false);
  // During a fade, with openness below 255, a hit is still returned but the arrow setting stays
  // true.
  if (hit && g_WindowOpenness >= 255) game->ShowTranslateArrow(false);
  return hit;
}

// Draws the open windows and then moves the fade by one step, so it carries control flow too:
// closing a window happens from here. It has to be called each frame for button requests to take
// effect.
void CGameController::RenderMiniGameWindows() {
  bool open = false;
  if (g_CurrentGameDesc) {
    for (const auto& [number, rec] : g_CurrentGameDesc->open_windows) {
      if (!rec || !rec->window_game) continue;
      CBaseGame* game = rec->window_game;
      const int state = GetGameProgressState(number);
      open = true;
      g_DrawingWindowGame = true;
      if (game->IsMiniWindowOpen()) {
        game->RenderInMiniWindow();
      } else {
        // A completed game stops asking for an open window, but only once no objects are in
        // flight, so the fade-out does not cut off their animation.
        if (game->IsCompleted() && g_FlyingObjectCount == 0) open = false;
        // The qualified calls run the base class versions even where the game overrides them. That
        // draws the scene underneath; the game's own Render follows separately, or not at all when
        // the top or inside scene is on show.
        game->CBaseGame::RenderLowerLayer();
        game->CBaseGame::Render();
        const bool topView = state == 0 && !rec->path_top.empty();
        const bool innerView = state == 2 && !rec->path_inside.empty();
        const bool neither = rec->path_top.empty() && rec->path_inside.empty();
        const bool match3 = rec->game_type == kMatch3GameType;
        // A match-3 game with its play view on show is left out here, because it is drawn after
        // the objects further down. Drawing it here as well would paint it twice and put the
        // objects over the first copy.
        if (!topView && !innerView && (!match3 || !HasGameInnerView(game))) game->Render();
        game->RenderTop();
        if (topView || innerView || neither)
          g_WorldObjectRegistry.RenderObjects(game, &g_WindowOpenness);
      }
      if (game->IsListScene()) g_WorldObjectRegistry.RenderObjects(game, &g_WindowOpenness);
      if (rec->game_type == kMatch3GameType && HasGameInnerView(game)) game->Render();
      g_DrawingWindowGame = false;
    }
    // The scene's mode buttons fade against the window: at openness 200 they have alpha 55. For a
    // scene game of another type they get 0.
    SetMatch3ModeButtonsAlpha(GameTypeOf(g_CurrentGame) == kMatch3GameType ? 255 - g_WindowOpenness
                                                                           : 0);
  }
  CBaseGui* close = Layer2("CloseMiniWindowBtn");
  CBaseGui* skip = Layer2("SkipMiniWindowBtn");
  if (close) close->SetAlpha(g_WindowOpenness);
  if (skip) skip->SetAlpha(g_WindowOpenness);

  // The fade waits here while the close delay is running; the drawing and the button alpha above
  // are already done.
  if (g_WindowCloseTime > 0.0f) return;
  const float step =
      g_GameParams.mini_window_coeff_open * (g_Engine ? g_Engine->Timer_GetFrameDelta() : 0.0f);
  // This fade ends by clearing its own flag and deletes nothing. It takes precedence, so close and
  // skip requests wait until it is over.
  if (window_closing) {
    if (MoveToward(g_WindowOpenness, 0, step)) {
      window_closing = false;
      window_close_delay = 0.0f;
    }
  } else if (window_close_requested || window_skip_done) {
    // Games are destroyed only when openness has reached 0, so they remain drawable throughout the
    // fade. Both request flags are cleared together at the end, so one fade serves both.
    if (MoveToward(g_WindowOpenness, 0, step)) {
      if (window_close_requested) {
        CloseMiniGameWindows();
        ShowControl(close, false);
        ShowControl(skip, false);
      }
      if (window_skip_done) {
        ShowControl(skip, false);
        ShowControl(close, false);
      }
      window_close_requested = window_skip_done = false;
    }
  } else {
    // With no request pending, openness follows whether a window still wants to be shown. When
    // none does, the buttons are disabled at once, so they cannot be pressed while fading out.
    MoveToward(g_WindowOpenness, open ? 255 : 0, step);
    if (!open) {
      if (close) close->SetEnabled(false);
      if (skip) skip->SetEnabled(false);
    }
  }
}
