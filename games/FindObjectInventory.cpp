// The hidden-object game's use of inventory items and drags: two strip
// items combined, the scene object an item is dragged onto, whether a used
// item is still needed, the ActiveDrag and combination partners, and the
// drawing of the carried objects.
#include <algorithm>

#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "games/CurrentGame.h"
#include "games/FindObject.h"
#include "games/InventoryStrip.h"
#include "gui/CursorSet.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/DraggedObject.h"
#include "world/ObjectAction.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"

// Connects the item strip and carried objects to the scene. When a strip drag ends,
// OnInventoryDragCancelled first tries to join two strip items and, failing that, leaves the
// item's name in this global as a release for the scene: FindCastTarget reads it, and
// UpdateItemUse clears it once it is dealt with. ReleaseUsedItem decides whether a later state
// still wants the item. RenderEffects draws the carried combination half and the dragged sprite
// over the base effects and moves them home when they are let go.
std::string g_DraggedInventoryItem;

namespace {

constexpr float kCastAlpha = 0.2f;
constexpr float kHintSeconds = 3.0f;
constexpr float kReturnSpeed = 4.0f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

void PlayProfileSound(const char* name) {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(g_SoundManager.Play(name, false, profile->options.sound_volume, true));
}

// The objects of the game's fields, in field and object order.
template <class Visit>
bool GameObjects(CBaseGame* game, Visit visit) {
  // Stops at the first object the visitor accepts. Visitors should only inspect objects, because
  // adding or deleting one could invalidate the iteration.
  for (auto& [id, field] : g_WorldObjectRegistry.fields) {
    if (!(field.owner == TGameRef(game))) continue;
    for (const auto& object : field.objects)
      if (visit(object.get())) return true;
  }
  return false;
}

// The picture a carried object shows: its drag sprite, else its own image.
engQuadSprite* CarriedPicture(CWorldObject* object) {
  const THidingObjectDesc* desc = object->GetDescription();
  engQuadSprite* picture = desc ? g_WorldObjectRegistry.GetLocationSprite(desc->drag_spt) : nullptr;
  return picture ? picture : object->GetSprite();
}

// While such a window is open CombineInventoryItems refuses, so the released item is handed to the
// scene instead.
bool IsOpenWindowGame() {
  if (!g_CurrentGameDesc) return false;
  for (const auto& [number, record] : g_CurrentGameDesc->open_windows)
    if (record && record->window_game) return true;
  return false;
}

}  // namespace

void CFindObject::OnInventoryDragCancelled(void* sender, void* context) {
  // The game arrives through context. A successful combination returns before the global is set,
  // so the same release is not also tried on a scene object.
  auto* game = static_cast<CFindObject*>(context);
  IInventoryStrip* strip = FindInventoryStrip();
  static_cast<void>(sender);
  int dragged = -1, target = -1;
  std::string result;
  if (game->CombineInventoryItems(strip, dragged, target, result)) {
    if (strip && dragged != -1 && target != -1) {
      strip->StoreSlotAlpha(dragged);
      strip->StoreSlotAlpha(target);
      strip->SetCombineTarget(result, target);
      strip->CancelDrag(true);
    }
    PlayProfileSound("combine_inv_objs");
    return;
  }
  g_DraggedInventoryItem = strip ? strip->DraggedSlotName() : std::string();
}

// dragged and target are slot indices, or -1 if the method gave up before knowing them. With a
// window game open they are not written at all, which is why the caller gives them initial values.
bool CFindObject::CombineInventoryItems(IInventoryStrip* strip, int& dragged, int& target,
                                        std::string& result) {
  if (IsOpenWindowGame()) return false;
  dragged = -1;
  target = -1;
  result.clear();
  if (!strip) return false;
  const std::string draggedName = strip->DraggedSlotName();
  const int k = strip->HitTestSlots();
  if (k == -1) return false;
  const std::string targetName = strip->SlotName(k);
  if (targetName.empty()) return false;
  dragged = strip->DraggedIndex();
  target = k;
  const THidingObjectDesc* a = g_WorldObjectRegistry.FindObject(draggedName);
  const THidingObjectDesc* b = g_WorldObjectRegistry.FindObject(targetName);
  if (!a || !b) return false;
  // The pairing may be written on either item, so a rope that names a hook is enough whichever of
  // the two is dragged. The result comes from the item dropped on, or from the dragged one if the
  // first has none.
  if (a->inventory_combi == targetName || b->inventory_combi == draggedName) {
    result = b->combi_result.empty() ? a->combi_result : b->combi_result;
    return true;
  }
  // Reached only by two described items that do not pair; a release away from the slots stays
  // silent.
  PlayProfileSound("WrongCombineInvObjs");
  return false;
}

bool CFindObject::ShowCombinableItemsHint() {
  if (!g_ProfileManager.GetCurrentProfile()) return false;
  IInventoryStrip* strip = FindInventoryStrip();
  if (!strip) return false;
  const int slots = strip->SlotCount();
  for (int a = 0; a < slots; ++a) {
    const THidingObjectDesc* da = g_WorldObjectRegistry.FindObject(strip->SlotName(a));
    if (!da) continue;
    // The pair test is symmetric, so a hit comes with the lower slot first: partners in slots 1
    // and 3 are found as a = 1 and k = 3.
    for (int k = 0; k < slots; ++k) {
      if (k == a) continue;
      const THidingObjectDesc* db = g_WorldObjectRegistry.FindObject(strip->SlotName(k));
      if (!db) continue;
      if (da->inventory_combi == db->type || db->inventory_combi == da->type) {
        strip->StartHint(kHintSeconds, a, k);
        return true;
      }
    }
  }
  return false;
}

// out is written only on a hit. UseInventoryItem relies on this, since after a miss it compares
// the object it already had by item name.
bool CFindObject::FindCastTarget(CWorldObject*& out) {
  IInventoryStrip* strip = FindInventoryStrip();
  if (g_DraggedInventoryItem.empty() || !strip) return false;
  const int hold = strip->HoldState();
  if (hold != kStripHolding && hold != kStripReturnRequested) return false;
  const engQuadSprite* dragged = strip->DraggedSprite();
  if (!dragged) return false;
  const engVector at = strip->DragPosition();
  return GameObjects(this, [&](CWorldObject* object) {
    const TStateHidingObjDesc* state = object->GetCurrentState();
    if (!state || state->inventory_cast_obj.empty() ||
        state->inventory_cast_obj != g_DraggedInventoryItem)
      return false;
    // The object's scene position is converted so that both sprites are compared in screen
    // coordinates.
    const engVector p = g_ViewTransform.ToScreen(object->position);
    if (!SpritesOverlapByAlpha(dragged, at.x, at.y, object->GetSpriteLocked(), p.x, p.y, 0,
                               kCastAlpha))
      return false;
    out = object;
    return true;
  });
}

// Marks the item used up once no later state asks for it. The scan starts after the current state,
// so it belongs before the object's step is completed, as in UseInventoryItem.
void CFindObject::ReleaseUsedItem(CWorldObject* object, const std::string& item) {
  if (!object) return;
  // Every later state of any object that a press reaches may need it again.
  auto needs = [&item](CWorldObject* o) {
    const THidingObjectDesc* desc = o->GetDescription();
    if (!desc) return false;
    // An object in state 1 of 4 is checked for states 2 and 3. The max keeps a negative sum from
    // turning into a huge unsigned index.
    for (size_t i = size_t(std::max(o->current_state + 1, 0)); i < desc->states.size(); ++i) {
      const TStateHidingObjDesc& state = desc->states[i];
      if (!state.auto_play && state.inventory_cast_obj == item) return true;
    }
    return false;
  };
  if (needs(object)) return;
  if (GameObjects(this, [&](CWorldObject* o) { return o != object && needs(o); })) return;
  if (IInventoryStrip* strip = FindInventoryStrip()) strip->SetUsedUp();
}

// The dragged object's mode_param names the type of its destination. target can stay null beside a
// valid dragged when this game has no object of that type.
void CFindObject::FindActiveDragPair(CWorldObject*& dragged, CWorldObject*& target) {
  dragged = nullptr;
  target = nullptr;
  GameObjects(this, [&dragged](CWorldObject* o) {
    if (o->GetStateAction() != static_cast<int>(EObjectAction::ActiveDrag)) return false;
    dragged = o;
    return true;
  });
  if (!dragged) return;
  const std::string want = dragged->GetCurrentState()->mode_param;
  GameObjects(this, [&](CWorldObject* o) {
    if (o->GetTypeName() != want) return false;
    target = o;
    return true;
  });
}

// Expects a half with a positive combi_mutex, because 0 would match other objects that have 0;
// UpdateItemUse picks up positive ones only.
CWorldObject* CFindObject::FindCombinationPartner(CWorldObject* object) {
  if (!object) return nullptr;
  CWorldObject* partner = nullptr;
  GameObjects(this, [&](CWorldObject* o) {
    if (o == object || o->combi_mutex != object->combi_mutex) return false;
    partner = o;
    return true;
  });
  return partner;
}

// Searches the whole registry, unlike FindCombinationPartner, and appends to out without clearing
// it.
bool CFindObject::CollectObjectsByCombiMutex(std::vector<CWorldObject*>& out, int value) {
  bool any = false;
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (object->combi_mutex == value) {
        out.push_back(object.get());
        any = true;
      }
  return any;
}

void CFindObject::RenderEffects() {
  CBaseGame::RenderEffects();
  const engVector mouse = LogicalMousePos();
  bool carried = false;
  // The reference can outlast its object, so the registry is asked before the pointer is used.
  if (CWorldObject* object = g_WorldObjectRegistry.ContainsObject(combine_drag_object)
                                 ? combine_drag_object.object
                                 : nullptr) {
    carried = true;
    engQuadSprite* picture = CarriedPicture(object);
    // Half the size is taken off to centre the picture: 64 by 32 with the mouse at (200, 100) is
    // drawn at (168, 84).
    const engVector p =
        picture ? mouse - engVector(picture->width * 0.5f, picture->height * 0.5f) : mouse;
    // Without a picture there is nothing to move, so a return counts as finished at once.
    bool arrived = !picture;
    if (!drag_returning) {
      drag_pos = p;
    } else if (picture) {
      engVector home = object->position;
      arrived = !MovePointTowards(&drag_pos, &home, kReturnSpeed);
    }
    if (drag_returning && arrived) {
      // UpdateItemUse hid the object at pick-up. It is shown again and drawn directly, so the
      // frame that ends the return still contains it.
      object->visible = true;
      object->Render();
      combine_drag_object = {};
      drag_returning = false;
    } else if (picture) {
      DrawSpriteEx(picture, drag_pos.x, drag_pos.y, object->rotation, 1.0f, 1.0f, &kOpaqueWhite,
                   nullptr);
    }
  }
  if (CWorldObject* object = g_DraggedSpriteObject) {
    engQuadSprite* picture = CarriedPicture(object);
    bool arrived = false;
    if (!sprite_drag_done) {
      // The sprite hangs by its grab offset, not by its centre as the combination half does.
      drop_sprite_pos = mouse - drag_grab_offset;
    } else {
      engVector home = g_ViewTransform.ToScreen(object->position);
      arrived = !MovePointTowards(&drop_sprite_pos, &home, kReturnSpeed);
    }
    if (arrived) {
      object->Render();
      g_DraggedSpriteObject = nullptr;
      sprite_drag_done = false;
    } else if (picture) {
      DrawSpriteEx(picture, drop_sprite_pos.x, drop_sprite_pos.y, 0.0f, 1.0f, 1.0f, &kOpaqueWhite,
                   nullptr);
    }
  }
  // Read after the block above, which may have cleared the pointer: a sprite that has just landed
  // no longer counts, while carried, set before the landing, still counts for this frame.
  const TStateHidingObjDesc* dragState =
      g_DraggedSpriteObject ? g_DraggedSpriteObject->GetCurrentState() : nullptr;
  const bool activeDrag = dragState && dragState->mode == "ActiveDrag";
  if (g_GameParams.drug_no_cursor && (activeDrag || carried)) {
    cursor_index = -1;
    g_CursorSet.SetCursor(-1);
  }
}
