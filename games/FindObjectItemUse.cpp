// The hidden-object game's passages into other sub-locations, the
// find-then-open texts of a press, scene objects carried onto their
// combination partners, and inventory items released over the scene.
#include <string>

#include "app/player/ControllerFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/QuadSprite.h"
#include "engine/TexturePixels.h"
#include "engine/ViewTransform.h"
#include "games/FindObject.h"
#include "games/FlyingObjects.h"
#include "games/GameDialogs.h"
#include "games/InventoryStrip.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/XDialog.h"
#include "media/GuiEventRegistry.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/ObjectAction.h"
#include "world/SubLocationDependencies.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"
#include "xml/Location.h"

namespace {

// Turns presses and releases over the scene into passage requests, prompts and item use.
// UpdateItemUse works across frames: it compares held with button_down_last_frame, keeps a
// combination half in combine_drag_object between presses, and passes a strip item named by
// g_DraggedInventoryItem to UseInventoryItem. That method finds the receiving object, spends the
// item and completes the object's step, or sends the item back. The flags tell the caller how to
// go on, and the object reference may come back replaced or null.
constexpr int kHudLayer = 2;
constexpr int kPassageCursor = 6;
constexpr float kOverlapAlpha = 0.2f;
constexpr int kRevertGameKind = 2;
const engVector kPromptPosition(50.0f, 50.0f);

void PlayProfileSound(const char* name) {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(g_SoundManager.Play(name, false, profile->options.sound_volume, true));
}

// Null both for a missing dialog and for one of another class, so callers need a single test.
CXDialog* HudDialog(const char* name) {
  return dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, name));
}

TInventoryEntryList* CurrentItems() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? &profile->progress.GetLocationState(g_CurrentPlayer).items : nullptr;
}

// The refusal text of a wrong item in "hint_obj_dialog"; false without one.
bool ShowRefusal(const std::string& text) {
  if (text.empty()) return false;
  // The dialog opens only if the text could be set in it. The result reports the text alone, so a
  // missing dialog does not send the caller on to another object's refusal.
  if (CXDialog* dialog = HudDialog("hint_obj_dialog");
      dialog && ShowObjectDescriptionOf(dialog, text))
    dialog->Show();
  return true;
}

engQuadSprite* StateImage(CWorldObject* object) {
  const TStateHidingObjDesc* state = object->GetCurrentState();
  return state ? state->sprite_image : nullptr;
}

// The carried object, centred on the mouse, touches the partner where both
// are opaque: by their states' images, else by their descriptions' images.
bool TouchesPartner(CWorldObject* carried, CWorldObject* partner, const engVector& mouse) {
  const engQuadSprite* a = StateImage(carried);
  const engQuadSprite* b = StateImage(partner);
  // Both images are replaced together, so a state's image is not compared with a description's.
  if (!a || !b) {
    const THidingObjectDesc* da = carried->GetDescription();
    const THidingObjectDesc* db = partner->GetDescription();
    a = da ? da->sprite_image : nullptr;
    b = db ? db->sprite_image : nullptr;
  }
  if (!a || !b) return false;
  // Centred on the mouse in the way RenderEffects draws the carried half, and in screen
  // coordinates, to which the partner's position is converted as well.
  const engVector at = mouse - engVector(a->width * 0.5f, a->height * 0.5f);
  const engVector home = g_ViewTransform.ToScreen(partner->position);
  return SpritesOverlapByAlpha(a, at.x, at.y, b, home.x, home.y, 0, kOverlapAlpha);
}

bool IsToInventoryState(CWorldObject* object) {
  const TStateHidingObjDesc* state = object->GetCurrentState();
  return state &&
         FindObjectActionIndex(state->mode) == static_cast<int>(EObjectAction::ToInventory);
}

}  // namespace

// True only when this press has requested the sub-location. The cursor and the entry have separate
// conditions: a progress record decides the cursor by sub_location_done, and without one the
// dependencies decide, but entry needs the dependencies met in both cases.
bool CFindObject::UpdatePassage(CWorldObject* object, bool held) {
  const int sub = GetSubGameSubLocation(object);
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (sub == -1 || !profile) return false;
  bool emotionOk = true;
  const bool met = AreSubLocationDependenciesMet(sub, g_CurrentLocation, emotionOk);
  const TGameProgress* record = profile->progress.FindGameProgress(sub);
  const bool open = record ? record->sub_location_done == 0 : met;
  if (!open) return false;
  cursor_index = kPassageCursor;
  if (!held || click_blocked || !met) return false;
  sub_location_request = sub;
  // Set together with the request, so the next frame with the button still down stops at the test
  // above.
  click_blocked = true;
  g_SceneClickEnabled = false;
  return true;
}

void CFindObject::ShowFindOpenClickText(CWorldObject* object, bool& preFound, bool& locked) {
  bool show = false;
  engVector position;
  const std::string text = GetFindOpenClickText(object, show, locked, position);
  // Raised before the early return, so it takes effect even without a text or a dialog. It is not
  // lowered here.
  if (show) preFound = true;
  CXDialog* dialog = HudDialog("promt_dialog1");
  if (!dialog || text.empty()) return;
  TPromt prompt;
  prompt.text = text;
  prompt.position = kPromptPosition;
  SetPromtOf(dialog, prompt);
  dialog->Move(position.x, position.y);
  dialog->Show();
}

// object and held are changed for the caller. A half is carried from press to press, not while the
// button is down: the first press picks it up, the release does nothing by itself, and the second
// press drops it.
void CFindObject::UpdateItemUse(CWorldObject*& object, bool& held, const engVector& mouse,
                                TItemUseFlags& flags, bool& untaken) {
  flags.candidate = true;
  flags.created = false;
  flags.forced = false;
  // A half that has left the registry since the last frame is forgotten before its pointer is
  // used.
  if (combine_drag_object.object && !g_WorldObjectRegistry.ContainsObject(combine_drag_object))
    combine_drag_object = {};
  CWorldObject* carried = combine_drag_object.object;
  const bool wasDown = button_down_last_frame;
  const bool fresh = held && !wasDown;
  const bool release = !held && wasDown;
  // OnInventoryDragCancelled fills the name when a strip drag ends without a combination, so a
  // name here means a release still to be handled.
  const bool itemReleased = !g_DraggedInventoryItem.empty();

  if (!carried) {
    if (fresh) {
      // The pick-up of a combination half whose whole is on the list.
      if (!object || object->combi_mutex <= 0 || !IsInEmotionRange(object)) return;
      CWorldObject* whole = g_WorldObjectRegistry.FindObjectByReceiverMutex(object->combi_mutex);
      if (!whole || !IsTypeListed(whole->GetTypeName())) return;
      combine_drag_object = TWorldObjectRef(object);
      // Hidden because RenderEffects draws it at the mouse while it is carried.
      object->visible = false;
      PostHintDragCombiObject(object->GetTypeName());
      g_SceneClickEnabled = false;
      return;
    }
    if (!release || !itemReleased) return;
    UseInventoryItem(object, flags);
  } else {
    if (!fresh && !(release && itemReleased)) return;
    CWorldObject* partner = FindCombinationPartner(carried);
    // A partner touched by the carried picture takes precedence over the object passed in, which
    // may be a different one.
    CWorldObject* target = partner && TouchesPartner(carried, partner, mouse) ? partner : object;
    if (!target) {
      // RenderEffects reads this flag and moves the half home. object is null on this path, so
      // without a pending item UseInventoryItem gives only its wrong-use response.
      drag_returning = true;
      UseInventoryItem(object, flags);
    } else if (itemReleased || !IsInEmotionRange(target)) {
      // The half stays in hand: neither a released strip item nor a target out of range ends the
      // carrying.
      UseInventoryItem(object, flags);
    } else if (target->combi_mutex != carried->combi_mutex) {
      // An object with a different combi_mutex uses up the press, and the half remains carried.
      g_SceneClickEnabled = false;
      untaken = false;
      flags.candidate = false;
    } else {
      g_SceneClickEnabled = false;
      untaken = false;
      if (target != carried) {
        CWorldObject* whole = g_WorldObjectRegistry.FindObjectByReceiverMutex(carried->combi_mutex);
        if (whole) {
          // Moved before the eligibility test, so the whole is judged, and later appears, at the
          // place of the target.
          whole->SetPosition(target->position.x, target->position.y);
          if (IsCombinationResultEligible(whole)) {
            // Deleted through the holders themselves, so nothing below
            // touches a freed half.
            g_WorldObjectRegistry.DeleteObject(combine_drag_object.object);
            CWorldObject* other = target;
            g_WorldObjectRegistry.DeleteObject(other);
            // object may be the half that was just deleted, so it must be replaced before the code
            // below or the caller reads it.
            object = whole;
            flags.created = true;
            PostHintCreateCombiObject(whole->GetTypeName());
            if (IsToInventoryState(whole)) {
              CompleteObjectStep(whole);
              if (const THidingObjectDesc* desc = whole->GetDescription())
                SendObjectToInventory(desc->name, this, &whole->position, whole->current_state,
                                      true, nullptr, true, true);
              PlayProfileSound("to_inventory_obj");
              // Copied while the whole still belongs to the registry, because the count after the
              // detaching needs the name.
              const std::string type = whole->GetTypeName();
              g_WorldObjectRegistry.DetachObject(whole);
              CountFoundType(type);
              // The whole has gone to the inventory, so no scene object is left for the caller to
              // act on.
              object = nullptr;
            }
          }
        }
        // The find stage sees a fresh press on the object of the frame.
        button_down_last_frame = false;
        held = true;
      }
      // Relies on the deletion above having emptied this holder. It is still filled when the whole
      // was missing or not eligible, or when the half was dropped on itself.
      if (CWorldObject* kept = combine_drag_object.object) {
        // Not combined: it shows at its place again.
        kept->draw_alpha = 255.0f;
        kept->visible = true;
      }
      combine_drag_object = {};
    }
  }
  // Must be worked out before the name is cleared below. Clearing it marks the release as handled;
  // otherwise a later release would use the item again.
  flags.forced = g_DraggedInventoryItem.empty() || flags.pre_found;
  g_DraggedInventoryItem.clear();
}

// Past the mismatch branch object is not null: either FindCastTarget set it or the second test
// required it. The item is settled first and the object's step completed after that.
void CFindObject::UseInventoryItem(CWorldObject*& object, TItemUseFlags& flags) {
  g_SceneClickEnabled = false;
  const std::string item = g_DraggedInventoryItem;
  IInventoryStrip* strip = FindInventoryStrip();
  // Overlap of the pictures is asked first and may replace object. Only after a miss is the object
  // passed in compared by item name.
  bool match = FindCastTarget(object);
  if (!match && object && !item.empty() && IsInEmotionRange(object))
    match = object->GetInventoryCastObj() == item;

  if (!match) {
    if (object) {
      const TStateHidingObjDesc* state = object->GetCurrentState();
      if (!item.empty() && state) ShowRefusal(state->false_inventory_click_dialog);
    } else if (strip && strip->HoldState() == kStripHolding && strip->DraggedSprite() &&
               !item.empty()) {
      const engQuadSprite* dragged = strip->DraggedSprite();
      const engVector at = strip->DragPosition();
      bool shown = false;
      for (auto& [id, field] : g_WorldObjectRegistry.fields) {
        // Objects without a refusal text are passed over, so the first overlapped one that has a
        // text answers, and the remaining fields are skipped.
        if (shown || !(field.owner == TGameRef(this))) continue;
        for (const auto& candidate : field.objects) {
          const engVector p = g_ViewTransform.ToScreen(candidate->position);
          if (!SpritesOverlapByAlpha(dragged, at.x, at.y, candidate->GetSpriteLocked(), p.x, p.y, 0,
                                     kOverlapAlpha))
            continue;
          const TStateHidingObjDesc* state = candidate->GetCurrentState();
          if (state && ShowRefusal(state->false_inventory_click_dialog)) {
            shown = true;
            break;
          }
        }
      }
    }
    // The item flies back to its slot.
    if (strip) {
      strip->CancelDrag(false);
      strip->RequestReturn();
    }
    PlayProfileSound("wrong_use_inv_obj");
    return;
  }

  PostHintFindObject(object->GetTypeName());
  // A one-shot sound of the state takes the place of the general sound; a looping one does not.
  if (const TStateHidingObjDesc* state = object->GetCurrentState();
      !state || state->sound_fx.empty() || state->loop_sound)
    PlayProfileSound("use_inv_obj");
  const THidingObjectDesc* desc = g_WorldObjectRegistry.FindObject(item);
  TInventoryEntryList* items = CurrentItems();
  // A missing description leaves the items alone.
  if (desc && items) {
    int uses = 0;
    if (TInventoryItemState* entry = FindInventoryEntry(*items, item)) {
      uses = ++entry->use_count;
      // Asked while the object is still in the state that took the item. The answer comes back
      // through IsUsedUp below.
      ReleaseUsedItem(object, item);
    }
    for (const std::string& part : desc->parts_names)
      if (FindInventoryEntry(*items, part)) RemoveInventoryEntry(*items, part);
    bool stays = true;
    // Looked up again: removing the parts moved the entries.
    TInventoryItemState* entry = FindInventoryEntry(*items, item);
    // With inventory_use_cnt 2 the first use gives uses 1 and the item stays. The second gives 2,
    // a count of 1 drops to 0 and the entry is removed. An item with parts or a positive
    // inventory_max_parts is removed even if some count is left.
    if (entry && uses >= desc->inventory_use_cnt) {
      --entry->count;
      if (entry->count < 1 || !desc->parts_names.empty() || desc->inventory_max_parts > 0) {
        if (strip) strip->SetHoldState(0);
        g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, GME_DRAG_ENDED, this);
        g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, GME_DRAG_ENDED_IN_GAME, this);
        // The move needs the entry to exist, so it comes before the removal.
        if (GetOwnerGameKind() == kRevertGameKind)
          MoveInventoryEntryToEnd(*items, item, g_GameParams.max_visible_elements_rever_xo);
        RemoveInventoryEntry(*items, item);
        if (strip) strip->Rebuild();
        stays = false;
      }
    }
    if (strip && uses >= desc->inventory_use_cnt) {
      strip->CancelDrag(true);
      strip->RemoveSlot(item);
      strip->Rebuild();
      strip->ClearSelection();
    } else if (strip && stays && !strip->IsUsedUp()) {
      // Uses remain and the strip has not been marked used up, so the item stays in hand for the
      // next object.
      strip->SetHoldState(kStripHolding);
    }
  }
  CompleteObjectStep(object);
  // Read again, because completing the step may have moved the object to another state.
  const TStateHidingObjDesc* state = object->GetCurrentState();
  // States with active_obj or iterate_obj keep the object in play and leave pre_found off. The
  // other states raise pre_found, from which UpdateItemUse derives forced.
  if (state && state->active_obj) {
    object->enabled = true;
    flags.candidate = false;
    flags.pre_found = false;
  } else if (state && state->iterate_obj) {
    flags.candidate = false;
    flags.pre_found = false;
    object->NextState();
  } else {
    flags.pre_found = true;
    flags.candidate = true;
  }
}
