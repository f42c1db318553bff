// The hidden-object game's frame: the pick, the win wait, the find with its
// combo score, false clicks and the revealed secrets running out.
#include "app/player/DeveloperFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/SceneState.h"
#include "engine/ScreenSize.h"
#include "engine/WideFormat.h"
#include "games/CurrentGame.h"
#include "games/FalseClickEffect.h"
#include "games/FindObject.h"
#include "games/FlyingObjects.h"
#include "games/GameDialogs.h"
#include "games/ParticleHint.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/ObjectAction.h"
#include "world/SubLocationDependencies.h"
#include "world/WindowState.h"
#include "xml/Game.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"

// Offset of the penalty set started last. CountFalseClick writes it together with the new emitter,
// so the two belong to the same difficulty mode.
engVector g_FalseClickFxPos;

namespace {

constexpr int kHudLayer = 2;
constexpr int kLeftButton = 1;
// A global object's part scores this many times a plain find.
constexpr int kGlobalPartFactor = 5;
// Finds this early in the game count toward attentiveness.
constexpr float kAttentiveSeconds = 20.0f;
// Handed one after another to CheckAchievements by the find that first reaches the goal.
constexpr int kFoundKinds[] = {0, 2, 3, 5};
// The scene's background fades in over half a second.
constexpr float kSceneFadeSpeed = 510.0f;

// Whether the record is that of a window open over the current game.
bool IsOpenWindowGame(const TGame* record) {
  // The key alone is not enough: the entry stored under n must be this very record, so another
  // record with an equal n does not pass.
  if (!g_CurrentGameDesc || !record) return false;
  const auto at = g_CurrentGameDesc->open_windows.find(record->n);
  return at != g_CurrentGameDesc->open_windows.end() && at->second == record;
}

// Whether a window game is open over the game of the record.
bool HasOpenWindowOver(const TGame* record) {
  // A record other than the current game's counts as having no window over it. Null entries in the
  // map are skipped.
  if (!record || record != g_CurrentGameDesc) return false;
  for (const auto& [n, window] : record->open_windows)
    if (window && window->window_game) return true;
  return false;
}

// The volume comes from the current profile, so without one nothing is played.
void PlayProfileSound(const char* name) {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(g_SoundManager.Play(name, false, profile->options.sound_volume, true));
}

// The false-click set of a difficulty mode; false for a mode without one.
struct TFalseClickSet {
  int threshold;
  // Points into g_GameParams instead of owning a copy, so a set is meant for use at once and not
  // for keeping.
  const std::string* effect;
  engVector offset;
  float block_time;
  float cursor_speed;
};

// Each mode has its own five parameters. For a mode outside 0 to 2, out is left as the caller made
// it, so the result must be tested before out is used.
bool FalseClickSetOf(int mode, TFalseClickSet& out) {
  const TGameParams& p = g_GameParams;
  switch (mode) {
    case 0:
      out = {p.max_false_clicks, &p.false_clicks_fx, p.false_clicks_fx_pos,
             p.time_blocked_false_clicks, p.speed_cursor_coeff};
      return true;
    case 1:
      out = {p.level_normal_max_clicks, &p.level_normal_clicks_fx, p.level_normal_clicks_fx_pos,
             p.level_normal_time_blocked_clicks, p.level_normal_speed_cursor_coeff};
      return true;
    case 2:
      out = {p.level_hard_max_clicks, &p.level_hard_clicks_fx, p.level_hard_clicks_fx_pos,
             p.level_hard_time_blocked_clicks, p.level_hard_speed_cursor_coeff};
      return true;
    default:
      return false;
  }
}

bool ChildContains(const CBaseGui* parent, const char* name, const engVector& point) {
  const CBaseGui* child = parent ? parent->FindChild(name) : nullptr;
  return child && child->Contains(point.x, point.y);
}

}  // namespace

// Both counters grow on every miss, but only the consecutive one decides the penalty and is zeroed
// by it. With a threshold of 3, the third miss in a row starts the effect, the block and the
// changed cursor speed, and the next miss counts as 1 again. Without a profile or a set for its
// difficulty, the miss is counted and nothing else happens.
void CFindObject::CountFalseClick() {
  ++consecutive_false_clicks;
  ++false_click_count;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  TFalseClickSet set{};
  if (!profile || !FalseClickSetOf(profile->options.difficulty, set)) return;
  if (consecutive_false_clicks != set.threshold) return;
  // The penalty before replaces its effect.
  g_ParticleManager.Delete(g_FalseClickEmitter);
  g_FalseClickEmitter = g_ParticleManager.Create(set.effect->c_str());
  g_FalseClickFxPos = set.offset;
  false_click_block_time = set.block_time;
  // The changed speed lasts until Update sees false_click_block_time run out and sets the factor
  // back to 1.
  if (g_Engine) g_Engine->Input_SetCursorFactor(set.cursor_speed);
  g_ParticleManager.Stop(g_FalseClickEmitter, true);
  g_ParticleManager.Start(g_FalseClickEmitter);
  consecutive_false_clicks = 0;
}

// The stages depend on their order: dialogs and profile changes, the penalty block, completion,
// filtering the object under the mouse, the press, and last the timers. A return at one stage
// skips all later ones, so the combo timer and game_time advance only in frames that reach the
// end.
void CFindObject::Update(float dt) {
  CBaseGame::Update(dt);
  static_cast<void>(MoveTowardsValue(&g_SceneFadeAlpha, 255.0f, kSceneFadeSpeed));
  // A scene combination may turn the press into a fresh one on the object
  // it made.
  bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  // Whatever return ends the frame, the press is known as old next frame:
  // one press acts once.
  struct EndOfFrame {
    // Both members are references. The destructor reads held as it stands when the frame ends, so
    // a change made to it on the way is what the next frame compares with.
    bool& last;
    const bool& held;
    ~EndOfFrame() { last = held; }
  } endOfFrame{button_down_last_frame, held};
  const bool press = held && !button_down_last_frame;

  // The pick-up dialog gives back its unit however it was closed; it shows
  // only from the frame after Show.
  if (m_PickupUnitHeld) {
    const CBaseGui* pickup = g_GuiManager.GetDialog(kHudLayer, "Get_Object");
    const bool shown = pickup && pickup->IsVisible();
    // In the frames before the dialog appears, shown and m_PickupSeenOpen are both false and the
    // unit is kept. Once it has been seen, the first frame that finds it hidden releases the unit.
    // A dialog that does not exist releases it at once.
    if (!pickup || (m_PickupSeenOpen && !shown)) ReleasePickupUnit();
    m_PickupSeenOpen = m_PickupSeenOpen || shown;
  }

  // Placed after the pick-up check, so a held game still gets its unit back, while scene logic and
  // clocks stand still.
  if (g_PlayHeld || g_DevToggleF7 || g_DevToggleF8) return;

  if (const CBaseGui* talk = g_GuiManager.GetDialog(kHudLayer, "dialog_dialogs_obj");
      talk && !talk->IsVisible() && conversation_object.object) {
    // The object may have left the registry while the dialog was up, so it is looked up before its
    // pointer is used. The reference is cleared either way, which keeps the step from being
    // completed twice.
    if (g_WorldObjectRegistry.ContainsObject(conversation_object)) {
      CWorldObject* object = conversation_object.object;
      CompleteObjectStep(object);
      object->enabled = false;
      object->NextState();
    }
    conversation_object = {};
  }
  UpdateBackgroundSounds(dt);

  ApplyProfileIterations();
  ApplyProfileActivations();
  ApplyProfileAcceptances();
  WorldObjectPtrSet secrets;
  g_WorldObjectRegistry.CollectWithoutHideObjectMutex(secrets);
  // Rebuilt every frame as references, not bare pointers, because the press handled below can
  // delete one of these objects before the countdown at the end of the frame reaches it.
  vanishing_objects.clear();
  for (CWorldObject* object : secrets) vanishing_objects.emplace_back(object);
  if (game_desc) g_ParticleManager.UpdateEmitter(dt, game_desc->win_emitter);

  // A block of 2.0 seconds with frames of 0.5 gives 1.5, 1.0 and 0.5, which all end the frame
  // here. The fourth frame reaches 0.0 and goes on. Picks, the win wait and the combo timer are
  // all suspended meanwhile.
  false_click_block_time -= dt;
  if (false_click_block_time > 0.0f) return;
  if (g_Engine) g_Engine->Input_SetCursorFactor(1.0f);
  g_ParticleManager.Stop(g_FalseClickEmitter, true);

  if (!g_CameraScrollAllowed) return;

  // Completion and the win wait. While a window game of this scene is open
  // or finishing, the list box holds its lines, or none: the scene's own
  // list is judged once the window has closed and given the list back.
  const bool passage = HasOpenUnvisitedPassage();
  const bool hub = game_desc && game_desc->Location;
  const bool listLent =
      HasOpenWindowOver(game_desc) || (this == g_CurrentGame && this != g_CurrentMiniGame &&
                                       (g_CurrentMiniGame || g_WindowFinishing));
  // While the list is lent, both flags keep their earlier values. Otherwise completed asks for
  // more than goal_reached: no object may still be pending release.
  if (!listLent) {
    goal_reached = IsFindListDone(true);
    completed = goal_reached && g_WorldObjectRegistry.pending_release_objects.empty();
  }
  // An unvisited passage holds back the win of a game whose description has Location set, unless
  // that game is a sub_game.
  if (completed && passage && hub && !game_desc->sub_game) completed = false;
  // Turns a finished list into a wait: completed is taken back until the time or a press ends it.
  // The emitter is started on entering the wait but positioned in every frame that comes through
  // here. Without a sub-location or a description there is no wait and completed stands.
  if (completed && g_CurrentSubLocationDesc && game_desc) {
    if (win_wait_state != 1) g_ParticleManager.Start(game_desc->win_emitter);
    win_wait_state = 1;
    completed = false;
    g_ParticleManager.SetPosition(game_desc->win_emitter, &game_desc->pos_particle_win, false);
  }
  if (win_wait_state == 1 && game_desc) {
    win_wait_time += dt;
    // With time_win at 3, the wait ends in the first frame whose total is above 3, or sooner on a
    // left press.
    if (win_wait_time > game_desc->time_win ||
        (g_Engine && g_Engine->Input_KeyWentDown(kLeftButton))) {
      completed = true;
      win_wait_state = 0;
      // A game in the scene's mini-game window finishes the window, not the
      // sub-location.
      if (!IsOpenWindowGame(game_desc)) {
        if (g_CurrentSubLocationDesc) g_CurrentSubLocationDesc->done = true;
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
          if (TGameProgress* record = profile->progress.FindGameProgress(g_CurrentSubLocation))
            record->sub_location_done = 1;
      }
    }
  }
  if (goal_reached && passage && hub) goal_reached = false;

  // The pick.
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const engVector mouse(mx, my);
  const bool ignoreInventory = g_GameParams.trans_area_ignore_inventory;
  CWorldObject* object = GetObjectAt(mx, my, this, sub_game_flag && ignoreInventory);
  if (object && (object->receiver_mutex != 0 || !IsClickAllowedByTutorial(object)))
    object = nullptr;
  // Turns false when the interface covers a sub-game trigger. The actions and the item use below
  // are told so, and such a press is not counted as a false click.
  bool untaken = true;
  if (object && IsSubGameTrigger(object) && !(ignoreInventory && sub_game_flag)) {
    const CBaseGui* button = g_GuiManager.GetDialog(kHudLayer, "InventoryBtn2");
    if (IsMouseOverInterface() || ChildContains(right_menu, "ButtonMenu", mouse) ||
        (right_menu && right_menu->HitTest(mouse)) ||
        (button && button->Contains(mouse.x, mouse.y))) {
      object = nullptr;
      cursor_index = 0;
      untaken = false;
    }
  }
  // An object of click_type 1 can be picked in free play only, and one of click_type 2 only
  // outside it. Other values pass in both.
  if (object && object->click_type == (g_FreePlayMode ? 2 : 1)) object = nullptr;
  // No object can be picked while a window is closing or partly open, that is, with an openness
  // strictly between 0 and 255.
  if (object && (g_WindowCloseTime > 0.0f || (g_WindowOpenness != 0 && g_WindowOpenness != 255)))
    object = nullptr;

  UpdateDeveloperOverlay(object);

  // The press on the object.
  if (object && object->receiver_mutex > 0) object = nullptr;
  // The guide's note covers the scene: a press on it (on its buttons among
  // others) is not a press on the object beneath, nor a find in the notepad.
  if (const auto* note =
          dynamic_cast<const CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "hint_splash"));
      note && note->IsVisible() && note->HitTest(mouse))
    object = nullptr;
  // This runs in every frame the button is down. The inner part is narrowed by click_blocked,
  // which is set from held further down and so stays closed for the rest of a hold once that
  // assignment has been reached.
  if (held) {
    if (object) {
      if (auto* notepad =
              dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "notepad_dialog"))) {
        if (const TStateHidingObjDesc* state = object->GetCurrentState()) {
          RemoveTaskOf(notepad, state->delete_task);
          AddTaskOf(notepad, state->add_task);
        }
        SetObjectFoundOf(notepad, object->GetName());
      }
      g_FoundGlobalObject = object->GetTypeName();
    }
    if (!click_blocked) {
      // With 2, a press anywhere fades a running hint; with 1, only a press on the hint's own
      // target does. Both effects fade together, so hint_effect2 has to exist whenever hint_effect
      // does.
      const int turnOff = g_GameParams.particle_get_hint_turnoff_on_found_item;
      const bool hinting = hint_effect && hint_effect->GetState() != 0;
      if (turnOff == 2 && hinting) {
        hint_effect->StartFadeOut();
        hint_effect2->StartFadeOut();
      }
      THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
      if (desc) {
        if (turnOff == 1 && hinting && hint_effect->GetTargetObject() == object) {
          hint_effect->StartFadeOut();
          hint_effect2->StartFadeOut();
        }
        if (!desc->general_object_name.empty()) {
          // The object must be deleted after this call, which is given its name, position and
          // state.
          SendObjectToInventory(desc->name, this, &object->position, object->current_state, true,
                                nullptr, false, true);
          g_WorldObjectRegistry.DeleteObject(object);
          // The press is spent: the object beneath does not take it next frame.
          click_blocked = held;
          return;
        }
      }
    }
  }

  if (const auto* back =
          dynamic_cast<const CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "back_inv"));
      back && back->HitTest(mouse))
    object = nullptr;

  // Every frame starts again from the game's cursor, or from 0 when the name is not found. The
  // state cursor of the object under the mouse may replace the index further down.
  const int gameCursor = game_desc ? g_CursorSet.FindCursor(game_desc->game_cursor) : -1;
  cursor_index = gameCursor == -1 ? 0 : gameCursor;
  g_CursorSet.SetCursor(cursor_index);
  next_game_request = -1;

  // The first of these three to return true takes the whole frame, so the same press is not also
  // tried as a find.
  if (UpdatePassage(object, held)) return;
  if (UpdateActiveDrag(held, mouse, object)) return;
  if (UpdateObjectActions(dt, object, held, mouse, untaken)) return;

  TItemUseFlags use;
  bool locked = false;
  // locked starts false and this call alone can change it. Once set, it stops an ordinary
  // candidate press from finding anything, but not a forced use.
  if (!click_blocked && held) ShowFindOpenClickText(object, use.pre_found, locked);
  click_blocked = held;
  if (object && press)
    if (const TStateHidingObjDesc* state = object->GetCurrentState();
        state && !state->click_anim.empty()) {
      object->PlayClickAnimation();
      g_SceneClickEnabled = false;
    }

  UpdateItemUse(object, held, mouse, use, untaken);
  bool preFound = use.pre_found;

  translate_arrow_at_cursor = false;
  if (object && object->enabled && object->GetCurrentState() &&
      (!IsMouseOverInterface() || (IsSubGameTrigger(object) && ignoreInventory && sub_game_flag))) {
    std::string cursorName;
    static_cast<void>(object->GetStateCursor(cursorName));
    const int named = cursorName.empty() ? -1 : g_CursorSet.FindCursor(cursorName);
    // In free play, a state's cursor is shown only if its action is Click.
    if (named != -1 &&
        (!g_FreePlayMode || object->GetStateAction() == static_cast<int>(EObjectAction::Click)))
      cursor_index = named;
  }

  // Worked out again instead of reusing press, because held may have changed since the frame
  // began.
  const bool freshPress = held && !button_down_last_frame;
  if (use.forced || (use.candidate && freshPress && !locked)) {
    // Finding the holder of a key reveals its secrets: each object hidden under that key gets a
    // hide_object_mutex of -1. That value lets it be found by the last case below and makes
    // FindObject pay its bonus_score.
    if (object && object->hide_mutex_secret > 0) {
      preFound = true;
      WorldObjectPtrSet revealed;
      g_WorldObjectRegistry.CollectByHideObjectMutex(object->hide_mutex_secret, revealed);
      for (CWorldObject* secret : revealed) {
        secret->hide_object_mutex = -1;
        secret->PlayDisappearEffect();
      }
    }
    const TGlobalObject* globalPart =
        object ? g_WorldObjectRegistry.FindObjectSceneRecord(object) : nullptr;
    const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
    bool found = false;
    if (object) {
      // The cases are tried in order: found beforehand, then an ordinary or global part, then a
      // revealed secret. An eligible object with an inventory_object_name does not pass the second
      // case unless it is a global part.
      if (preFound) {
        found = true;
      } else if (object->combi_mutex <= 0 && ((desc && !desc->decor) || !g_FreePlayMode) &&
                 ((IsObjectEligible(object) && object->inventory_object_name.empty()) ||
                  globalPart)) {
        found = true;
      } else if (object->hide_object_mutex == -1 && desc && !desc->decor) {
        found = true;
      }
    }
    if (found) {
      FindObject(object, use.created);
    } else if (!combine_drag_object.object && untaken && list_game && !IsFindListDone(false) &&
               false_click_block_time <= 0.0f && !g_FreePlayMode && !HasModalDialogs() &&
               !IsMouseOverInterface()) {
      CountFalseClick();
    }
  }

  // The find above refills the timer to time_per_click, and this frame's dt already comes off it.
  // When it runs out, the next find scores with a factor of 1.
  combo_timer -= dt;
  if (combo_timer <= 0.0f) combo_multiplier = 1;

  if (remaining_obj)
    if (auto* text = dynamic_cast<CText*>(remaining_obj))
      text->SetText(FormatWideText(u"%d", listed_count));
  // Seconds used, against the limit the remaining time counts from.
  const int32_t limit = alt_time_limit > 0.0f ? static_cast<int32_t>(alt_time_limit) : time_limit;
  FirePromptByTime(limit - GetRemainingTime());
  for (const TWorldObjectRef& ref : vanishing_objects) {
    // A find or a deletion earlier in the frame may have taken the secret away, so the reference
    // is checked before its time is counted down.
    if (!g_WorldObjectRegistry.ContainsObject(ref)) continue;
    CWorldObject* secret = ref.object;
    float zero = 0.0f;
    static_cast<void>(MoveTowards(&secret->time_secret_last, &zero, 1.0f));
    if (secret->time_secret_last <= 0.0f) g_WorldObjectRegistry.DeleteObject(secret);
  }
  for (auto& [ref, emitter] : object_emitters) g_ParticleManager.UpdateEmitter(dt, emitter);
  // Frames that returned early add nothing, so pauses and penalties do not use up the seconds
  // FindObject allows for attentiveness.
  game_time += dt;
}

// Takes a non-null object, which Update has checked. Score, records and hints are handled while
// the object is still in the scene; the list and the goal are judged after its removal.
void CFindObject::FindObject(CWorldObject* object, bool created) {
  const TGlobalObject* globalPart = g_WorldObjectRegistry.FindObjectSceneRecord(object);
  THidingObjectDesc* desc = object->GetDescription();
  g_SceneClickEnabled = false;
  if (const auto it = object_emitters.find(TWorldObjectRef(object)); it != object_emitters.end()) {
    g_ParticleManager.Stop(it->second, false);
    g_ParticleManager.Delete(it->second);
    object_emitters.erase(it);
  }
  // Raised here and divided back after OnObjectFound, for example 100 to 500 to 100. A return
  // added in between would leave every later find with the raised score.
  if (globalPart)
    click_score *= kGlobalPartFactor;
  else
    PlayProfileSound(created ? "find_composite_object" : "find_object");
  if (combine_drag_object.object) {
    if (g_WorldObjectRegistry.ContainsObject(combine_drag_object))
      combine_drag_object.object->draw_alpha = 255.0f;
    combine_drag_object = {};
  }
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // When the time has run out, a find still counts for the list and the combo but earns no points,
  // unless the profile plays in relax mode.
  if (GetRemainingTime() > 0 || (profile && profile->options.relax_mode)) {
    // With click_score 100 and a multiplier of 3, a plain find gives 300 and a global part 1500. A
    // revealed secret gives its bonus_score whatever the combo.
    const int points =
        object->hide_object_mutex == -1 ? object->bonus_score : combo_multiplier * click_score;
    game_points += points;
    static_cast<void>(AddLevelScore(points, false));
  }
  if (desc && desc->part_of_global_obj) RecordGlobalObjectPart(object);
  if (const TStateHidingObjDesc* state = object->GetCurrentState();
      state && !state->sound_fx.empty())
    PlayProfileSound(state->sound_fx.c_str());
  OnObjectFound(object);
  // Copied because it is still needed after the object has been removed from the scene.
  const std::string type = desc ? desc->type : std::string();
  PostHintFindObject(type);
  if (globalPart) click_score /= kGlobalPartFactor;
  if (desc) FirePromptByName(desc->name);
  if (game_time <= kAttentiveSeconds) ++attentiveness_count;
  ++finds_made;
  FirePromptByCount(finds_made);
  combo_timer = time_per_click;
  ++combo_multiplier;
  g_WorldObjectRegistry.RemoveObjectFromScene(object, desc && desc->accept_no_effect);
  // Any find breaks a run of misses; false_click_count keeps its total.
  consecutive_false_clicks = 0;
  g_LastFoundType = type;
  RefreshFindListPanel();

  // Taken before the goal is judged again, so that the record, the sub-location and the
  // achievements are handled only by the find that changes goal_reached from false to true.
  const bool wasReached = goal_reached;
  const bool passage = HasOpenUnvisitedPassage();
  const bool hub = game_desc && game_desc->Location;
  completed =
      list_game && IsFindListDone(false) && g_WorldObjectRegistry.pending_release_objects.empty();
  if (completed && passage && hub) completed = false;
  goal_reached = IsFindListDone(true);
  if (goal_reached && passage && hub) goal_reached = false;
  if (goal_reached && !wasReached) {
    if (TProfile* current = g_ProfileManager.GetCurrentProfile())
      if (TGameProgress* record = current->progress.FindGameProgress(g_CurrentSubLocation))
        record->sub_location_lock = 1;
    if (g_CurrentSubLocationDesc) g_CurrentSubLocationDesc->done = true;
    for (int kind : kFoundKinds) CheckAchievements(kind);
  }
  if (globalPart && desc) FindGlobalObjectPart(globalPart, desc);
  if (goal_reached) RefreshObjects();
  RecordCategoryDone(object);
}
