// The hidden-object game's object actions: the step an object completes,
// the carried ActiveDrag object, the timed, automatic and pressed actions
// of the states, the sub-game a press opens, and whether an object can be
// acted on now.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "app/player/ControllerFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewTransform.h"
#include "games/FindObject.h"
#include "games/FlyingObjects.h"
#include "games/GameDialogs.h"
#include "games/GameHudQueries.h"
#include "games/InventoryStrip.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/XDialog.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/DraggedObject.h"
#include "world/ObjectAction.h"
#include "world/TaskDisplay.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"
#include "xml/Location.h"

namespace {

// Each dialog this code looks up by name is taken from this GUI layer.
constexpr int kHudLayer = 2;
// Pixels at or below this alpha do not touch.
constexpr float kOverlapAlpha = 0.2f;
// The sub-game zoom cursor.
constexpr int kZoomCursor = 5;
// The kinds of "the object" of the action stage that came by themselves.
constexpr int kKindAutoPlayGame = 7;
// Stored in kind after the auto-play scan, so a waiting object replaces kKindAutoPlayGame and the
// last stage then no longer opens a sub-game by itself on that call.
constexpr int kKindWaitTime = 11;

// Without a current profile there is no volume to play at, so nothing sounds.
void PlayProfileSound(const char* name) {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(g_SoundManager.Play(name, false, profile->options.sound_volume, true));
}

// Null both when the dialog is missing and when it is some other GUI class, so callers have one
// check to make.
CXDialog* HudDialog(const char* name) {
  return dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, name));
}

void CloseOkWhenVisible(const char* name) {
  if (CXDialog* dialog = HudDialog(name); dialog && dialog->IsVisible()) dialog->Close(true);
}

// Points into the profile's own progress for g_CurrentPlayer, so edits through it change the
// player's real items. Null without a profile.
TInventoryEntryList* CurrentItems() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? &profile->progress.GetLocationState(g_CurrentPlayer).items : nullptr;
}

// The state of an inventory item (its index lowered to the last state).
TStateHidingObjDesc* ItemState(const TInventoryItemState& item, THidingObjectDesc** descOut) {
  // Descriptions are searched first and the object lookup is the fallback. descOut is written even
  // when the result is null, so a caller may rely on the description only if it got a state.
  THidingObjectDesc* desc = g_WorldObjectRegistry.FindDescription(item.name.c_str());
  if (!desc) desc = g_WorldObjectRegistry.FindObject(item.name);
  if (descOut) *descOut = desc;
  // The negative index must be refused before the cast to size_t, which would turn it into a huge
  // number and pick the last state. With three states, index 5 gives state 2.
  if (!desc || desc->states.empty() || item.state_index < 0) return nullptr;
  const size_t i = std::min(size_t(item.state_index), desc->states.size() - 1);
  return &desc->states[i];
}

int ActionOf(const TStateHidingObjDesc* state) {
  return state ? FindObjectActionIndex(state->mode) : -1;
}

bool IsAction(int action, EObjectAction kind) { return action == static_cast<int>(kind); }

// The records a pressed state makes for other games.
void RecordStateObjects(const TStateHidingObjDesc& state) {
  // The game number is kept as text, and atoi reads text that is no number as 0. The three flags
  // are independent, so one state can make several records for the same game.
  const int game = std::atoi(state.mode_param2.c_str());
  if (state.active_obj) CBaseGame::RecordActivatedObject(game, state.mode_param);
  if (state.iterate_obj) CBaseGame::RecordIteratedObject(game, state.mode_param, 0);
  if (state.accept_obj) CBaseGame::RecordAcceptedObject(game, state.mode_param);
}

// Stops at the first object for which visit returns true. The visitor runs inside the registry's
// own lists and must not add or remove objects, which is why UpdateObjectActions only gathers
// pointers here.
bool AllObjects(const std::function<bool(CWorldObject*)>& visit) {
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (visit(object.get())) return true;
  return false;
}

// The window's close and skip buttons in the looks of its skin.
void DressWindowButtons(const TSubGameBlock& skin) {
  // An unnamed look, or no location resources yet, gives a null sprite for that button state.
  auto sprite = [](const std::string& name) {
    return g_LocationResources && !name.empty() ? g_LocationResources->GetSprite(name) : nullptr;
  };
  BuildAnimStatesFromSprites(sprite(skin.button_spt_active), sprite(skin.button_spt_over),
                             sprite(skin.button_spt_press), sprite(skin.button_spt_disable),
                             g_GuiManager.GetDialog(kHudLayer, "CloseMiniWindowBtn"),
                             sprite(skin.button_spt_maska));
  BuildAnimStatesFromSprites(sprite(skin.button_skip_spt_active), sprite(skin.button_skip_spt_over),
                             sprite(skin.button_skip_spt_press),
                             sprite(skin.button_skip_spt_disable),
                             g_GuiManager.GetDialog(kHudLayer, "SkipMiniWindowBtn"), nullptr);
}

}  // namespace

// Reads everything from current_state, so callers run it before NextState; the other way round the
// next state's item and consequences would be given instead. It never moves the object on by
// itself.
void CFindObject::CompleteObjectStep(CWorldObject* object) {
  if (!object) return;
  const TStateHidingObjDesc* state = object->GetCurrentState();
  if (!state) return;
  // A state's step completes once, however often it is pressed.
  if (object->completed_step_state == object->current_state) return;
  // Only the latest completed index is kept. After completing 0 and then 1, an object put back to
  // 0 would complete 0 again.
  object->completed_step_state = object->current_state;
  if (!state->inventory_add_obj.empty()) {
    // The item's flight starts at the object when the state plays by itself, otherwise at the
    // mouse, converted because flights start in world coordinates.
    engVector start = object->position;
    if (!state->auto_play) start = g_ViewTransform.ToWorld(LogicalMousePos());
    // An item without a description skips the pickup dialog but is still sent to the inventory
    // below.
    if (THidingObjectDesc* item = g_WorldObjectRegistry.FindObject(state->inventory_add_obj)) {
      CloseOkWhenVisible("Get_Object");
      pickup_description = item;
      // When the dialog opens, pickup_description stays set for it and no flight starts here, yet
      // the state's consequences apply at once. When it does not open, the description is cleared
      // and the item flies straight away.
      if (ShowObjectPickupDialog(nullptr)) {
        ApplyStateConsequences(object->GetDescription(), object->current_state);
        return;
      }
      pickup_description = nullptr;
      // Moves the start by half the icon so that the icon is centred on the mouse: an 80 by 60
      // icon with the mouse at (500, 300) starts at (460, 270).
      if (!state->auto_play)
        if (const engQuadSprite* icon = g_WorldObjectRegistry.GetLocationSprite(item->sprite_icon))
          start = start - engVector(icon->width * 0.5f, icon->height * 0.5f);
    }
    SendObjectToInventory(state->inventory_add_obj, this, &start, 0, true, nullptr, false, true);
  }
  ApplyStateConsequences(object->GetDescription(), object->current_state);
}

// Works from a description and an index instead of an object, so inventory items can use it too.
// It neither checks nor sets completed_step_state; callers that need the once-only rule go through
// CompleteObjectStep. An index outside the states does nothing.
void CFindObject::ApplyStateConsequences(THidingObjectDesc* description, int stateIndex) {
  if (!description || stateIndex < 0 || size_t(stateIndex) >= description->states.size()) return;
  const TStateHidingObjDesc& state = description->states[size_t(stateIndex)];
  for (const TActivateObj& entry : state.activated_objects)
    RecordActivatedObject(entry.game_n, entry.type);
  for (const TActivateObj& entry : state.iterated_objects)
    RecordIteratedObject(entry.game_n, entry.type, entry.special_iter);
  for (const TActivateObj& entry : state.accepted_objects)
    RecordAcceptedObject(entry.game_n, entry.type);
  if (TInventoryEntryList* items = CurrentItems())
    for (const TActivateObj& entry : state.kill_inventory) RemoveInventoryEntry(*items, entry.type);
  // The notebook number counts from one and zero means no page, so 3 writes page 2.
  if (state.iterate_notebook > 0)
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
      WriteNotepadPage(*profile, state.iterate_notebook - 1);
  // Set on each call, so the state applied last decides whether the strip shows its iterate
  // effect.
  if (IInventoryStrip* strip = FindInventoryStrip())
    strip->SetShowIterateEffect(!state.fast_iterate);
}

// Finishes a pickup begun by the ToInventory action, either at once or in a later call when the
// pickup dialog was opened in between. Because of that delay the stored reference is checked
// against the registry before its pointer is used.
void CFindObject::SendPickupObjectToInventory() {
  CWorldObject* object =
      g_WorldObjectRegistry.ContainsObject(pickup_object) ? pickup_object.object : nullptr;
  if (object) {
    // The step comes first, while the object is still in the scene with its state and position;
    // the flight then starts from that position.
    CompleteObjectStep(object);
    if (THidingObjectDesc* desc = object->GetDescription()) {
      SendObjectToInventory(desc->name, this, &object->position, object->current_state, true,
                            nullptr, false, true);
    }
    const TStateHidingObjDesc* state = object->GetCurrentState();
    // Copied because the records are made after DetachObject, when the object and its state must
    // no longer be read.
    const TStateHidingObjDesc records = state ? *state : TStateHidingObjDesc();
    g_WorldObjectRegistry.DetachObject(object);
    RecordStateObjects(records);
  }
  // Cleared even if the object was gone, so an old pickup is not picked up again by the next call.
  pickup_object = {};
  pickup_description = nullptr;
}

// An object under the mouse keeps the click from the scene behind it, unless it is an open
// passage. An empty or unknown cursor name leaves cursor_index as the caller set it.
void CFindObject::ChooseObjectCursor(CWorldObject* object) {
  if (object && !IsOpenPassage(object)) g_SceneClickEnabled = false;
  std::string name;
  if (object && object->enabled && object->GetCurrentState() && object->GetStateCursor(name)) {
    const int named = name.empty() ? -1 : g_CursorSet.FindCursor(name);
    if (named != -1) cursor_index = named;
  }
}

// While an object is carried, a new press tries to drop it on its target, and other calls only
// refresh the cursor. True means the cursor was refreshed; false means either that nothing is
// carried or that a press was handled.
bool CFindObject::UpdateActiveDrag(bool held, const engVector& mouse, CWorldObject* object) {
  CWorldObject* dragged = g_DraggedSpriteObject;
  if (!dragged) return false;
  if (held && !click_blocked) {
    const TStateHidingObjDesc* state = dragged->GetCurrentState();
    std::vector<CWorldObject*> targets;
    // The carried object's mode_param names the type it fits. Only the first object of that type
    // is tried, even if several are in the scene.
    if (state && g_WorldObjectRegistry.CollectByType(state->mode_param, targets) &&
        !targets.empty()) {
      g_SceneClickEnabled = false;
      CWorldObject* target = targets.front();
      // drag_grab_offset was measured in screen coordinates when the drag began. Grabbed at (320,
      // 240) with the object at (300, 200), it is (20, 40), so a mouse at (500, 400) puts the
      // sprite at (480, 360).
      const engVector at = mouse - drag_grab_offset;
      const engVector targetAt = g_ViewTransform.ToScreen(target->position);
      if (SpritesOverlapByAlpha(dragged->GetSprite(), at.x, at.y, target->GetSprite(), targetAt.x,
                                targetAt.y, 0, kOverlapAlpha)) {
        g_HintEvents.combine_drag_object = dragged->GetTypeName();
        // Both steps complete before either object moves on, since CompleteObjectStep reads the
        // current state of the object it is given.
        CompleteObjectStep(target);
        CompleteObjectStep(dragged);
        target->NextState();
        target->enabled = true;
        dragged->layer = 100000;
        dragged->base_layer = 100000;
        // The drop point was computed on the screen for the overlap test and has to go back to
        // world coordinates to become the object's position.
        const engVector world = g_ViewTransform.ToWorld(at);
        dragged->SetPosition(world.x, world.y);
        dragged->NextState();
        g_SceneClickEnabled = false;
      }
    }
    // Blocks the button until it is released, so one long hold counts as a single drop.
    // sprite_drag_done is set whether the drop matched or not.
    click_blocked = held;
    sprite_drag_done = true;
    return false;
  }
  ChooseObjectCursor(object);
  g_CursorSet.SetCursor(cursor_index);
  click_blocked = held;
  return true;
}

// Runs in numbered stages: inventory items first, then the sub-game lookup, then objects that act
// by themselves, then one action for the chosen actor, and last the opening of a sub-game. True is
// returned while the hint splash waits and when the zoom to a sub-game is accepted; otherwise
// false. Actions that use up the press clear untaken, so the caller can tell a press that hit
// nothing.
bool CFindObject::UpdateObjectActions(float dt, CWorldObject* object, bool held,
                                      const engVector& mouse, bool& untaken) {
  // A press counts only on the call where the button goes down, because click_blocked stays set
  // while it is held.
  const bool press = held && !click_blocked;
  // 1, 2: inventory items in an automatic state.
  std::string autoItemType;
  int autoItemState = -1;
  if (TInventoryEntryList* items = CurrentItems()) {
    for (const TInventoryItemState& item : *items) {
      THidingObjectDesc* desc = nullptr;
      const TStateHidingObjDesc* state = ItemState(item, &desc);
      // The first item in such a state wins. Its stored state_index is kept, since the sub-game
      // entries are matched against that number.
      if (IsAction(ActionOf(state), EObjectAction::AutoPlayGame)) {
        autoItemType = desc->type;
        autoItemState = item.state_index;
        break;
      }
    }
    for (TInventoryItemState& item : *items) {
      THidingObjectDesc* desc = nullptr;
      const TStateHidingObjDesc* state = ItemState(item, &desc);
      if (!IsAction(ActionOf(state), EObjectAction::CombineObjOnCreate)) continue;
      ApplyStateConsequences(desc, int(state - desc->states.data()));
      ++item.state_index;
      // One item at most is combined per call; others in such a state wait for the following
      // calls.
      break;
    }
  }
  // 3: the hint splash waits for its OK.
  if (const CBaseGui* splash = g_GuiManager.GetDialog(kHudLayer, "hint_splash");
      splash && splash->IsVisible())
    if (const CBaseGui* ok = splash->FindChild("button_ok"); ok && ok->IsVisible()) return true;

  // 4: the sub-game of the object under the mouse, or of the auto-play item.
  TSubGameBlock block;
  // block and record are copies that end with this call. recordHeld points at the real list entry
  // and is what may be handed on.
  TSubGameDesc record;
  int subGame = object ? FindSubGameForObject(object, &block, &record) : -1;
  TSubGameDesc* recordHeld = nullptr;  // the list entry the controller may keep
  if (!autoItemType.empty()) {
    int found = -1;
    // The first match stays: once found is set, later entries are passed over. An entry matches
    // only if both the item's type and its state agree.
    auto look = [&](std::vector<TSubGameDesc>& list) {
      for (TSubGameDesc& entry : list)
        if (found == -1 && entry.clk_object == autoItemType && entry.state == autoItemState) {
          found = entry.game;
          block = entry.sub_game_block;
          record = entry;
          recordHeld = &entry;
        }
    };
    // The current game's own entries go before those of the other games in the location.
    look(sub_games);
    for (TSubLocation& sub : g_CurrentLocation.Location)
      for (TGame& game : sub.Games)
        if (found == -1) look(game.subgames);
    // An item whose sub-game is the one being played is dropped, or it would ask for that game
    // again on each call.
    if (found == -1 || (game_desc && found == game_desc->n))
      autoItemType.clear();
    else
      subGame = found;
  }

  // 5-7: objects that act by themselves.
  CWorldObject* actor = object;
  // The object under the mouse is only the starting choice for actor. Each scan below replaces it
  // with an object that acts by itself, and a later find replaces an earlier one, so auto_play
  // objects win over waiting ones and those over AutoPlayGame.
  int kind = -1;
  bool automatic = false;
  bool waitAdvanced = false;
  // The pointers are gathered before any step runs, so that a step does not disturb a walk through
  // the registry's lists. The price is that a pointer may go stale, hence the ContainsObject
  // checks in the next two scans.
  std::vector<CWorldObject*> all;
  AllObjects([&all](CWorldObject* o) {
    all.push_back(o);
    return false;
  });
  for (CWorldObject* o : all) {
    // An object still showing an effect is left for a later call.
    if (o->IsEffectRunning() || !IsAction(o->GetStateAction(), EObjectAction::AutoPlayGame))
      continue;
    TSubGameBlock b;
    TSubGameDesc r;
    const int g = FindSubGameForObject(o, &b, &r);
    // Entries marked inventory_link are not opened by a scene object.
    if (g == -1 || r.inventory_link) continue;
    actor = o;
    kind = kKindAutoPlayGame;
    automatic = true;
    subGame = g;
    block = b;
    record = r;
    if (const TStateHidingObjDesc* s = o->GetCurrentState(); s && s->active_obj)
      ApplyStateConsequences(o->GetDescription(), o->current_state);
  }
  for (CWorldObject* o : all) {
    if (!g_WorldObjectRegistry.ContainsObject(o)) continue;
    TStateHidingObjDesc* s = o->GetCurrentState();
    if (!s || !IsAction(FindObjectActionIndex(s->mode), EObjectAction::WaitTime)) continue;
    actor = o;
    kind = kKindWaitTime;
    automatic = true;
    // Caps the remaining time at the state's own wait, so a larger starting value falls to it on
    // the first call. With mode_param "2.5" and dt 0.1, a wait_left of 100 becomes 2.5 and then
    // 2.4.
    s->wait_left = std::min(s->wait_left, static_cast<float>(std::atof(s->mode_param.c_str())));
    s->wait_left -= dt;
    // The step completes before NextState so that the waiting state's consequences apply, not
    // those of the state after it.
    if (s->wait_left < 0.0f) {
      CompleteObjectStep(o);
      o->NextState();
      ApplyProfileIterations();
      // Keeps the action switch from running in this call, so a state that has just been entered
      // is not acted on at once.
      waitAdvanced = true;
    }
  }
  for (CWorldObject* o : all) {
    if (!g_WorldObjectRegistry.ContainsObject(o)) continue;
    const TStateHidingObjDesc* s = o->GetCurrentState();
    if (!s || !s->auto_play) continue;
    const int action = FindObjectActionIndex(s->mode);
    // Movies start right here and do not take the place of actor, so several can play while
    // another object acts.
    if (IsAction(action, EObjectAction::MoviePlay) || IsAction(action, EObjectAction::AviPlay)) {
      o->PlayStateMovie();
      continue;
    }
    actor = o;
    automatic = true;
  }

  // 8: the action switch.
  IInventoryStrip* strip = FindInventoryStrip();
  const bool carrying = strip && strip->HoldState() != 0;
  TStateHidingObjDesc* state = actor ? actor->GetCurrentState() : nullptr;
  const int action = ActionOf(state);
  THidingObjectDesc* desc = actor ? actor->GetDescription() : nullptr;
  // A press needs an inventory strip that holds nothing, and in free play it works only on Click
  // states. Automatic actions pass both tests. An item being dragged, a wait that has just ended,
  // or an actor without state or description stops either kind.
  const bool runSwitch = g_DraggedInventoryItem.empty() && ((strip && !carrying) || automatic) &&
                         (!g_FreePlayMode || automatic || IsAction(action, EObjectAction::Click)) &&
                         (press || automatic) && desc && !waitAdvanced && state;
  if (runSwitch) {
    // The cases move the object on or take it out of the scene, so the pressed state and the type
    // are copied first. Records made afterwards must come from read, not from the new state.
    const TStateHidingObjDesc read = *state;
    const std::string type = desc->type;
    switch (static_cast<EObjectAction>(action)) {
      case EObjectAction::ToInventory:
        if (!actor->IsVisible()) break;
        PlayProfileSound("to_inventory_obj");
        untaken = false;
        CloseOkWhenVisible("Get_Object");
        PostHintFindObject(type);
        // Stored before the dialog is tried, because SendPickupObjectToInventory takes the object
        // from here whether it runs now or later.
        pickup_object = TWorldObjectRef(actor);
        if ((game_desc && game_desc->Location) || g_WindowOpening) {
          pickup_description = desc;
          // With the dialog open the object stays in the scene, and the sending is left to a later
          // call.
          if (ShowObjectPickupDialog(actor)) {
            g_SceneClickEnabled = false;
            break;
          }
        }
        SendPickupObjectToInventory();
        g_SceneClickEnabled = false;
        break;
      case EObjectAction::Click:
        g_SceneClickEnabled = false;
        PostHintFindObject(type);
        // Complete, move on, then record from the copy: the order keeps both the consequences and
        // the records those of the clicked state.
        CompleteObjectStep(actor);
        actor->NextState();
        untaken = false;
        RecordStateObjects(read);
        g_HintEvents.clicked_active_object = type;
        break;
      case EObjectAction::ActiveAny:
        untaken = false;
        CompleteObjectStep(actor);
        g_WorldObjectRegistry.RemoveObjectFromScene(actor, false);
        RecordStateObjects(read);
        break;
      case EObjectAction::ActiveDrag:
        // Only starts the carrying; UpdateActiveDrag handles the drop. The offset keeps the point
        // that was grabbed under the mouse.
        g_DraggedSpriteObject = actor;
        untaken = false;
        drag_grab_offset = mouse - g_ViewTransform.ToScreen(actor->position);
        g_HintEvents.click_drag_object = desc->name;
        g_SceneClickEnabled = false;
        break;
      case EObjectAction::DialogActive: {
        PlayProfileSound("active_obj_click_dialog");
        untaken = false;
        const bool autoPlay = read.auto_play;
        if (carrying && !autoPlay) break;
        // A state that waits for an inventory item shows its text without being completed, unless
        // it plays by itself.
        if (read.inventory_cast_obj.empty() || autoPlay) CompleteObjectStep(actor);
        if (CXDialog* dialog = HudDialog("hint_obj_dialog");
            dialog && actor->enabled && ShowObjectDescriptionOf(dialog, read.mode_param))
          dialog->Show();
        // An automatic state has to move on, or it would show its dialog again on the next call.
        if (autoPlay) actor->NextState();
        g_SceneClickEnabled = false;
        break;
      }
      case EObjectAction::PersDialog: {
        CloseOkWhenVisible("hint_obj_dialog");
        CXDialog* talk = HudDialog("dialog_dialogs_obj");
        // A conversation already on screen is not restarted, and the press stays untaken.
        if (!talk || talk->IsVisible()) break;
        PlayProfileSound("active_obj_click_dialog");
        untaken = false;
        if (actor->enabled) {
          SetDialogFileOf(talk, read.mode_param);
          LoadConversationOf(talk, false);
        }
        conversation_object = TWorldObjectRef(actor);
        break;
      }
      case EObjectAction::NextLocationStart:
        if (!actor->IsEffectRunning()) {
          RequestNextLocationOf();
          g_SceneClickEnabled = false;
        }
        break;
      case EObjectAction::SwapSpriteStates:
        actor->PutIntoNotebook();
        break;
      case EObjectAction::MoviePlay:
        actor->PlayStateMovie();
        actor->Update(dt);
        break;
      case EObjectAction::ScrollToBackScreen:
        StartCameraGlide();
        break;
      case EObjectAction::AviPlay:
        actor->PlayStateAvi(std::atoi(read.mode_param2.c_str()) != 0);
        break;
      case EObjectAction::CreatePalette:
      case EObjectAction::ToPaint: {
        // Both palette actions share the ending below: complete, move on, fly to the palette and
        // leave the scene. Only what they write to the profile differs.
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (IsAction(action, EObjectAction::CreatePalette)) {
          // The palette takes input from now on; its flag of the first
          // flash-in is the palette's own.
          if (profile) profile->progress.palette.palette_enabled = 1;
        } else if (profile) {
          std::vector<int32_t>& paints = profile->progress.palette.palette_extra_entries;
          const int n = std::atoi(read.mode_param2.c_str());
          // Each paint number is stored once, so finding the same paint again does not add a
          // second entry.
          if (std::find(paints.begin(), paints.end(), n) == paints.end()) paints.push_back(n);
        }
        // Completed once, before the state moves on: the next state's
        // consequences wait for its own step.
        CompleteObjectStep(actor);
        // Taken before NextState so that the flight is given the state the player pressed.
        const int shownState = actor->current_state;
        actor->NextState();
        if (IsAction(action, EObjectAction::CreatePalette)) g_HintEvents.palette_created = true;
        untaken = false;
        PostHintFindObject(type);
        SendObjectToPalette(desc->name, this, &actor->position, shownState, true, nullptr, nullptr,
                            true, true, true);
        g_WorldObjectRegistry.DetachObject(actor);
        // The object has left the scene; with no actor, the last stage cannot open a sub-game for
        // it.
        actor = nullptr;
        g_SceneClickEnabled = false;
        break;
      }
      // Unlike paint, a brush starts no flight and the object stays in the scene in its next
      // state.
      case EObjectAction::ToBrush: {
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
          std::vector<int32_t>& brushes = profile->progress.palette.palette_entries;
          const int n = std::atoi(read.mode_param2.c_str());
          if (std::find(brushes.begin(), brushes.end(), n) == brushes.end()) brushes.push_back(n);
        }
        CompleteObjectStep(actor);
        actor->NextState();
        break;
      }
      default:
        break;
    }
  }

  // 9: the sub-game the press or the automatic object opens.
  const bool enabled = actor && g_WorldObjectRegistry.ContainsObject(actor) && actor->enabled;
  const bool autoItem = !autoItemType.empty();
  if ((!enabled && !autoItem) || subGame == -1 || (game_desc && subGame == game_desc->n))
    return false;
  if (!g_WorldObjectRegistry.HasSubObjectsShown(block.category_mutex)) return false;
  TSubSubLocationWindow window;
  // With no query installed, no window counts as open.
  const bool subSubOpen = g_SubSubLocationWindowQuery && g_SubSubLocationWindowQuery(&window);
  const std::string cast = enabled ? actor->GetInventoryCastObj() : std::string();
  // An open window or an object still waiting for an inventory item stops the opening. Otherwise
  // it takes a fresh press, an auto-play item, or an AutoPlayGame object.
  if (subSubOpen || !cast.empty() || !(press || autoItem || kind == kKindAutoPlayGame))
    return false;
  if (record.mini_window) {
    g_SceneClickEnabled = false;
    DressWindowButtons(block);
    // The local record ends with this call, so the window needs the matching entry of this game's
    // list instead. If none matches, the pointer stays null.
    if (!recordHeld)
      for (TSubGameDesc& entry : sub_games)
        if (!recordHeld && entry.game == record.game && entry.clk_object == record.clk_object &&
            entry.state == record.state)
          recordHeld = &entry;
    OpenMiniGameWindowOf(record.game, recordHeld, autoItem ? 1 : 0);
    if (strip && carrying) strip->SetEnabled(true);
    return false;
  }
  g_SceneClickEnabled = false;
  g_ZoomToSubGame =
      enabled && actor->GetCurrentState() && actor->GetCurrentState()->scale_translate;
  cursor_index = kZoomCursor;
  // With the mouse over the interface a scene object's sub-game does not open, but an auto-play
  // item's does. A self-playing state with active_obj moves on even then.
  if (IsMouseOverInterface() && !autoItem) {
    if (kind == kKindAutoPlayGame && enabled && actor->GetCurrentState() &&
        actor->GetCurrentState()->active_obj)
      actor->NextState();
    return false;
  }
  // An only_cursor entry changes the cursor but requests no game.
  if (!record.only_cursor) next_game_request = subGame;
  if (kind == kKindAutoPlayGame && enabled && actor->GetCurrentState() &&
      actor->GetCurrentState()->active_obj)
    actor->NextState();
  click_blocked = held;
  return true;
}

// Tests the state first, then the sub-games tied to it, then a few remaining modes. passage is
// written only when a sub-game entry matches, so the caller must set it beforehand; it may be
// null. placement.disable is cleared as a side effect.
bool CFindObject::IsObjectActionAvailable(THidingObjectDesc* description,
                                          TObjectPlacement& placement,
                                          const std::vector<TSubGameDesc>& subGames, int gameNumber,
                                          bool* passage, int extra) {
  if (!description) return false;
  placement.disable = false;
  TSubLocation* sub = g_CurrentLocation.FindSubLocation(g_CurrentSubLocation);
  if (!sub) return false;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // The saved iterations of this object in this game are added to the placed state: placed at 1
  // with 2 saved gives state 3.
  int e = placement.state;
  if (profile) {
    const auto game = profile->progress.object_name_pairs.find(gameNumber);
    if (game != profile->progress.object_name_pairs.end())
      if (const auto it = game->second.find(placement.name); it != game->second.end())
        e += it->second.first;
  }
  const bool valid = e >= 0 && size_t(e) < description->states.size();
  // Having the item is not enough, all its parts must be there: 2 of 3 fails. Without a
  // description the needed count is 0, so the mere entry passes.
  auto holdsCast = [](const std::string& cast) {
    TInventoryEntryList* items = CurrentItems();
    const TInventoryItemState* entry = items ? FindInventoryEntry(*items, cast) : nullptr;
    const THidingObjectDesc* item = g_WorldObjectRegistry.FindObject(cast);
    return entry && entry->count >= (item ? item->inventory_max_parts : 0);
  };
  if (valid) {
    const TStateHidingObjDesc& state = description->states[size_t(e)];
    if (!state.no_hint) {
      if (state.inventory_cast_obj.empty()) {
        // A plain state offers nothing by itself, so the decision passes on to the sub-games.
        const bool plain = state.activated_objects.empty() && !state.auto_play &&
                           state.mode != "PersDialog" && state.mode != "Click" &&
                           state.mode != "ToInventory";
        if (!plain) return true;
      } else if (holdsCast(state.inventory_cast_obj)) {
        return true;
      }
    }
  }
  if (!profile || !game_desc) return false;
  const TGameProgress* progress = profile->progress.FindGameProgress(g_CurrentSubLocation);
  for (const TSubGameDesc& entry : subGames) {
    if (entry.state != e || entry.clk_object != placement.name) continue;
    const TGame* r = sub->FindGame(entry.game);
    if (!r) continue;
    const bool visited = progress && progress->done_games.contains(entry.game);
    // A full-screen location counts as a passage once visited, or from the start if it has no
    // default starting game.
    if (passage)
      *passage = !entry.mini_window && r->Location && (visited || r->starting_default_game_n == -1);
    // A visited ordinary location falls through here: it is a way to walk, not an action left to
    // do. A mini window counts only if something inside it can still be used.
    if (r->game_type != 29 && ((!visited && r->starting_default_game_n != -1) ||
                               entry.mini_window || r->sub_game || r->return_to_game_n != -1))
      return entry.mini_window ? HasUsableObjectInWindowGame(r, extra) : true;
  }
  if (!valid) return false;
  const TStateHidingObjDesc& state = description->states[size_t(e)];
  const int action = FindObjectActionIndex(state.mode);
  if (!state.no_hint) {
    if (IsAction(action, EObjectAction::ToInventory)) return true;
    if (IsAction(action, EObjectAction::PersDialog) && e != 0) return true;
    if (!state.inventory_cast_obj.empty() && e != 0 && holdsCast(state.inventory_cast_obj))
      return true;
  }
  return false;
}

// A passage is an object that leads on but has no action of its own left. The placement is a
// temporary because the check writes to it. Without a current game the answer is false, since the
// sub-games are then not examined.
bool CFindObject::IsOpenPassage(CWorldObject* object) {
  if (!object) return false;
  TObjectPlacement placement{object->GetTypeName(), object->current_state, !object->enabled};
  bool passage = false;
  static const std::vector<TSubGameDesc> none;
  const std::vector<TSubGameDesc>& subGames = game_desc ? game_desc->subgames : none;
  const int number = game_desc ? game_desc->n : -1;
  return !IsObjectActionAvailable(object->GetDescription(), placement, subGames, number, &passage,
                                  0) &&
         passage;
}
