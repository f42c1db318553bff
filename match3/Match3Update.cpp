// One frame of the board in its fixed order: effects, queues, texts, the
// opening bounce, the level end, the type change, tutorials and splashes, the
// Ctrl peek, the rules' steps and the input pass.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ViewTransform.h"
#include "games/FlyingObjects.h"
#include "games/GameDialogs.h"
#include "games/InventoryStrip.h"
#include "gui/BaseGui.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/GameFlowQueries.h"
#include "world/WorldObjectRegistry.h"

namespace {

constexpr int kHudLayer = 2;
constexpr int kLeftButton = 1;
constexpr int kCtrlKey = 17;
constexpr float kLevelEndDelay = 1.5f;
constexpr float kEndWait = 1.2f;
constexpr float kExitWait = 0.5f;
constexpr float kRestartSplashPeriod = 15.0f;
// The opening bounce: the board scale (thousandths) moves to each target at
// its speed, one after the other.
constexpr float kPopInTargets[] = {800.0f, 1100.0f, 950.0f, 1000.0f};
constexpr float kPopInSpeeds[] = {1400.0f, 1200.0f, 1100.0f, 1100.0f};

CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(kHudLayer, name); }

bool Enabled(const char* name) {
  const CBaseGui* control = Layer2(name);
  return control && control->IsEnabled();
}

bool Contains(const std::vector<int32_t>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void CMatch3::UpdateEffects(float dt) {
  CBaseGame::UpdateEffects(dt);
  board.MergeCollectedSets();
}

void CMatch3::Update(float dt) {
  // 1. The base, the back effects, the button.
  if (board.policy.drive_hint_button) SetHintButtonState(BS_DISABLED);
  CBaseGame::Update(dt);
  UpdateBackEffects(dt);
  held = g_Engine->Input_IsKeyHeld(kLeftButton);
  input_prev = prev_held;

  // 2. The inventory bonus queues, after their animations.
  UpdateAcceptedAnimations(dt);
  ApplyBonusQueues();

  // 3. Mode buttons take clicks only on a board at play.
  for (CBaseGui* button : mode_buttons)
    if (auto* b = dynamic_cast<CButton*>(button)) b->SetInteractive(board_state == M3_BOARD_PLAY);
  if (arrow_spend != -1) g_AnimationLibrary.Update(arrow_spend, dt);

  // 4. The clicks left.
  const bool limited = click_limit > 0;
  if (auto* text = dynamic_cast<CText*>(Layer2("clicks_text"))) {
    const std::string left = std::to_string(std::max(0, click_limit - board.saved.current_clicks));
    text->SetText(std::u16string(left.begin(), left.end()));
  }
  for (const char* name : {"clicks_text", "clicks_text2"})
    if (CBaseGui* control = Layer2(name)) {
      control->SetEnabled(limited);
      control->SetVisible(limited);
    }

  // 5. The opening bounce holds everything else back.
  if (UpdateBoardPopIn(dt)) return;
  // 6. The end artefact.
  UpdateArtefact();
  // 7. A type change in progress ends the frame.
  if (UpdateBoardTransition()) return;

  // 8. Tutorials, after their delay. The board plays on under the in-game
  // menu, but a page shown then would open under the menu and take its
  // clicks: the pages wait for it to close.
  tutorial_delay -= dt;
  if (tutorial_delay < 0.0f && !QuerySystemDialogOpen(nullptr)) {
    ShowModeTutorial();
    ShowInventoryTutorial();
  }
  // 9.
  UpdateRestartSplash();
  // 10. The board leaves at the level end.
  if (UpdateLevelExit()) return;
  // 11.
  if (!g_LevelEndShown && limited && board.saved.current_clicks >= click_limit)
    out_of_clicks = true;

  // 12. Counter-hit animations, the board emitter, a colour shuffle.
  for (auto it = board.hit_animations.begin(); it != board.hit_animations.end();) {
    g_AnimationLibrary.Update(it->second, dt);
    if (g_AnimationLibrary.LastUpdateFinished) {
      (void)g_AnimationLibrary.Release(it->second, false);
      it = board.hit_animations.erase(it);
    } else {
      ++it;
    }
  }
  if (board.desc.particle_effect_id != -1)
    g_ParticleManager.UpdateEmitter(dt, board.desc.particle_effect_id);
  if (shuffling) {
    if (!board.GlideTilesToCells()) {
      for (auto& [cell, tile] : board.tiles)
        if (tile) g_ParticleManager.Stop(tile->move_effect, false);
      shuffling = false;
    }
    prev_held = held;
    return;
  }

  // 13.
  UpdateCtrlPeek();

  // 14. A dragged bonus or a tile moved into an empty cell starts a fall.
  const bool carried = held_bonus != nullptr;
  const bool dragging = UpdateInventoryBonus();
  if (!dragging) {
    aimed.clear();
    held_bonus = nullptr;
    // The drop of an item is no click on the tile under it.
    if (carried) {
      prev_held = held;
      return;
    }
  }
  if (((dragging && board.action_state == 0) || board.tiles_moved) && !board.FindMatches() &&
      !board.tiles_gliding) {
    board.tiles_moved = false;
    // Under the mini policy a later input pass finds the fall.
    if (!board.policy.falls_in_action_state) {
      if (board.fall_phase == 0) board.fall_phase = 3;
      board.UpdateFallPhase(dt);
    }
    prev_held = held;
    return;
  }

  // 15. Tiles whose objects went leave the map.
  for (auto it = board.tiles.begin(); it != board.tiles.end();)
    it = it->second && g_WorldObjectRegistry.ContainsObject(it->second) ? std::next(it)
                                                                        : board.tiles.erase(it);
  if (const CBaseGui* splash = Layer2("hint_splash"); splash && splash->IsVisible()) {
    (void)board.GlideTilesToCells();
    prev_held = held;
    return;
  }

  // 16. The rotate buttons.
  const bool canRotate = board.game_type != M3_GAME_GUN && !board.no_spawn;
  for (const char* name : {"left_rotate_btn", "right_rotate_btn"})
    if (CBaseGui* button = Layer2(name)) {
      button->SetVisible(canRotate);
      if (canRotate) button->SetEnabled(!rotation_disabled);
    }

  // 17. The rules' steps of the frame.
  bool rose = false;
  if (board.game_type == M3_GAME_GUN)
    rose = board.RiseGunTiles();
  else
    board.DestroyPairs();
  if (board.game_type == M3_GAME_GUN) board.UpdateGunSteps(dt, gun_shot != nullptr, rose);
  board.UpdateLeavingObjects();
  board.UpdateTurn();
  if (board.game_type == M3_GAME_GUN) {
    UpdateGun(dt);
  } else {
    const bool settled = std::fabs(board.angle - board.target_angle) < 0.1f;
    for (const char* name : {"left_rotate_btn", "right_rotate_btn"})
      if (CBaseGui* button = Layer2(name)) {
        if (canRotate) button->SetEnabled(!rotation_disabled && settled);
        if (auto* b = dynamic_cast<CButton*>(button)) b->SetInteractive(board.action_state == 0);
      }
  }
  board.UpdateHintTimer(dt);
  for (int id : {board.trap_anim, board.divider_anim, board.hint_anim})
    if (id != -1) g_AnimationLibrary.Update(id, dt);
  for (const TCellBonusAnim& anim : board.bonus_anims)
    if (anim.id != -1 && anim.shown) g_AnimationLibrary.Update(anim.id, dt);
  board.UpdateDivider(dt);

  // 18. Cascades, the tiles' scale, the peek again.
  if (board.action_state == 0 &&
      (board.game_type == M3_GAME_CLASSIC || (board.game_type == M3_GAME_STRETCH && !held)) &&
      board.FindMatches()) {
    board.RemoveMatches();
    if (cascade_count > 0) ScoreCascade();
  }
  for (auto& [cell, tile] : board.tiles)
    if (tile) tile->frame_scale = board.scale;
  UpdateCtrlPeek();

  // 19. A turning board takes only its input pass; the button state is
  // stored all the same, so a held button is no new press next frame.
  if (board.angle != board.target_angle) {
    HandleInput(true);
    board.action_state = 0;
    prev_held = held;
    return;
  }
  if (board.action_state == 0)
    HandleInput(true);
  else
    UpdateActionState();

  // 20. The mini policy's falls ran in its action states.
  if (!board.policy.falls_in_action_state) board.UpdateFallPhase(dt);
  if (board.scoring) board.RemoveStrayObjects();
  prev_held = held;
  if (board.policy.drive_hint_button && board.goal_reached) SetHintButtonState(BS_NORMAL);
}

void CMatch3::SetHintButtonState(int state) {
  if (auto* hint =
          right_menu ? dynamic_cast<CButton*>(right_menu->FindChild("ButtonHint")) : nullptr)
    hint->SetButtonState(state);
}

bool CMatch3::UpdateBoardPopIn(float dt) {
  if (!pop_in) return false;
  if (pop_in_wait > 0.0f) {
    pop_in_wait -= dt;
    board.scale = 0.0f;
    return true;
  }
  (void)MoveTowardsValue(&board_alpha, 255.0f, 400.0f);
  const size_t step = static_cast<size_t>(pop_in_step);
  if (!MoveTowardsValue(&board_scale, kPopInTargets[step], kPopInSpeeds[step]) &&
      ++pop_in_step == static_cast<int>(std::size(kPopInTargets))) {
    pop_in = false;
  }
  board.scale = board_scale / 1000.0f;
  return true;
}

void CMatch3::UpdateBackEffects(float dt) {
  const float on[2] = {board.desc.back_fx_time_on, board.desc.back_fx_up_time_on};
  for (int k = 0; k < 2; ++k) {
    back_fx_timer[k] += dt;
    if (back_fx[k] == -1) continue;
    if (back_fx_timer[k] > on[k] && !g_ParticleManager.IsAlive(back_fx[k]))
      g_ParticleManager.Start(back_fx[k]);
    g_ParticleManager.UpdateEmitter(dt, back_fx[k]);
  }
}

void CMatch3::UpdateRestartSplash() {
  if (click_limit != 0 || board.action_state != 0) return;
  restart_timer -= g_Engine->Timer_GetFrameDelta();
  if (!board.no_moves || restart_timer > 0.0f) return;
  if (auto* splash = dynamic_cast<CXDialog*>(Layer2("restart_splash"))) splash->Show();
  restart_timer = kRestartSplashPeriod;
  board.no_moves = false;
}

void CMatch3::ShowModeTutorial() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile || Enabled("hint_splash")) return;
  if (!profile->progress.hints_enabled && !board.policy.tutorial_ignores_hints) return;
  std::vector<int32_t>& shown = profile->progress.shown_tutorials;
  if (Contains(shown, board.game_type)) return;
  shown.push_back(board.game_type);
  if (auto* tutorial = dynamic_cast<CXDialog*>(Layer2("tutorial_splash"))) {
    (void)ShowTutorialForGameTypeOf(tutorial, board.game_type);
    tutorial->Show();
  }
}

void CMatch3::ShowInventoryTutorial() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  IInventoryStrip* strip = FindBoardStrip();
  if (!profile || !strip || Enabled("hint_splash") || Enabled("laboratory_dialog")) return;
  const std::string name = strip->CurrentName();
  std::vector<std::string>& shown = profile->progress.string_list;
  if (name.empty() || std::find(shown.begin(), shown.end(), name) != shown.end()) return;
  shown.push_back(name);
  if (auto* tutorial = dynamic_cast<CXDialog*>(Layer2("tutorial_hint_splash")))
    if (ShowTutorialForInventoryObjectOf(tutorial, name)) tutorial->Show();
}

void CMatch3::UpdateArtefact() {
  if (!g_LevelEndShown) {
    level_end_delay = kLevelEndDelay;
    return;
  }
  level_end_delay -= g_Engine->Timer_GetFrameDelta();
  if (level_end_delay >= 0.0f) return;
  if (!artefact_given) {
    artefact_given = true;
    // Without an artefact nothing flies; the level still counts as won.
    if (!bonus_artefact.empty()) {
      if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
        (void)g_SoundManager.Play("end_level_artefact", false, profile->options.sound_volume, true);
      const engVector start(board.origin.x - 0.5f * static_cast<float>(board.cell_width),
                            board.origin.y - 0.5f * static_cast<float>(board.cell_height));
      SendObjectToInventory(bonus_artefact, this, &start, 0, true, nullptr, false, true);
    }
  }
  board.goal_reached = true;
}

bool CMatch3::UpdateLevelExit() {
  const float dt = g_Engine->Timer_GetFrameDelta();
  if (g_LevelEndShown && !level_end_seen) end_wait = kEndWait;
  level_end_seen = g_LevelEndShown;
  if (!g_LevelEndShown) return false;
  if (end_wait >= 0.0f) {
    end_wait -= dt;
    if (end_wait >= 0.0f) return false;
  }
  const bool near = FlyTilesOut(board.tiles, 200.0f);
  for (auto& [cell, tile] : board.tiles)
    if (tile) (void)MoveTowardsValue(&tile->draw_alpha, 0.0f, 400.0f);
  if (!near) {
    exit_wait = kExitWait;
  } else {
    exit_wait -= dt;
    if (exit_wait < 0.0f) {
      (void)MoveTowardsValue(&board_scale, 0.0f, 2600.0f);
      board.scale = board_scale / 1000.0f;
      board_leaving = true;
      (void)MoveTowardsValue(&board_alpha, 0.0f, 800.0f);
    }
  }
  SyncUpperObjects();
  return true;
}

void CMatch3::UpdateCtrlPeek() {
  if (board.policy.ctrl_peek && g_Engine->Input_IsKeyHeld(kCtrlKey)) {
    (void)MoveTowardsValue(&ctrl_fade, 0.0f, 200.0f);
    tile_alpha = ctrl_fade;
    for (auto& [cell, tile] : board.tiles)
      if (tile) tile->draw_alpha = ctrl_fade;
  } else if (board.stretch_state != 1) {
    (void)MoveTowardsValue(&ctrl_fade, 255.0f, 100.0f);
    for (auto& [cell, tile] : board.tiles)
      if (tile) (void)MoveTowardsValue(&tile->draw_alpha, 255.0f, 480.0f);
  }
}

void CMatch3::SyncUpperObjects() {
  for (auto& [cell, upper] : board.upper_objects) {
    CMatch3WorldObject* tile = board.GetTileAt(cell);
    if (upper && tile) upper->SetPosition(tile->position.x, tile->position.y);
  }
}
