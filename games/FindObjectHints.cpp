// The hidden-object game's hint button: the object to point at (the listed
// object nearest the middle of the view, the next step of a chain of
// actions, the item waiting in the strip, a pair to combine, the way to
// another scene), shown by the particle hints or by an arrow.
#include <algorithm>
#include <cmath>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "games/CurrentGame.h"
#include "games/FindObject.h"
#include "games/GameHudQueries.h"
#include "games/InventoryStrip.h"
#include "games/ParticleHint.h"
#include "gui/BaseGui.h"
#include "gui/BaseListBox.h"
#include "gui/ListBoxBaseElement.h"
#include "gui/XDialog.h"
#include "media/ParticleManager.h"
#include "world/ControllerScenes.h"
#include "world/ControllerState.h"
#include "world/ObjectAction.h"
#include "world/SubLocationDependencies.h"
#include "xml/Game.h"
#include "xml/GameParams.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"
#include "xml/Location.h"

namespace {

// Answers a press of the hint button by choosing a scene object, or a pair, and then a way to
// point at it. OnHintButton first loads the scenes of the other games, because both the candidate
// search and the later search across scenes read that list. ChooseHintTarget then weighs distance,
// sub-games, combination halves and linked objects. Without a target outside a sub-game, the
// strip's combinable items are tried, then a way to another scene, then the exit arrow. An arrow
// and flying particles exclude each other. hint_inventory_item carries a chosen strip item from
// the search to the second effect.
constexpr int kWidgetInventory = 0;
constexpr int kWidgetList = 1;
constexpr int kRevertGameType = 43;
constexpr int kNoReturnGameType = 29;
constexpr float kExitArrowRotation = 3.1415927f;

TInventoryEntryList* CurrentItems() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? &profile->progress.GetLocationState(g_CurrentPlayer).items : nullptr;
}

// The player holds the item with at least its description's parts.
bool HoldsEnough(const std::string& item) {
  TInventoryEntryList* items = CurrentItems();
  const TInventoryItemState* entry = items ? FindInventoryEntry(*items, item) : nullptr;
  const THidingObjectDesc* desc = g_WorldObjectRegistry.FindObject(item);
  // Without a description the threshold is 0, so holding an entry is enough; with
  // inventory_max_parts 3 and a count of 2 the answer is false.
  return entry && entry->count >= (desc ? desc->inventory_max_parts : 0);
}

}  // namespace

// Old effects, emitters and targets are reset before the goal check, so a press after the goal is
// reached still clears them but starts nothing new.
void CFindObject::OnHintButton() {
  if (hint_effect) hint_effect->SetState(0);
  if (hint_effect2) hint_effect2->SetState(0);
  g_HintAnimRequested = true;
  g_ParticleManager.Stop(hint_emitter, true);
  g_ParticleManager.Stop(hint_emitter2, true);
  hint_target = {};
  hint_second_target = {};
  if (IsGoalReachedForMode()) return;

  hint_effect_time = 3.0f;
  hint_running = 1;
  // HasUsableObjectInWindowGame answers false while this is unset, so it has to be on before
  // candidates are collected.
  hint_search_active = true;
  hint_inventory_item.clear();
  hint_other_scenes.clear();
  // Loading appends to the list, which is why it is cleared just above; otherwise the scenes of an
  // earlier press would be searched again.
  LoadHintOtherScenes();
  // The flag is cleared on every way out.
  struct SearchEnd {
    bool& active;
    ~SearchEnd() { active = false; }
  } searchEnd{hint_search_active};

  CWorldObject* second = nullptr;
  CWorldObject* target = ChooseHintTarget(&second);
  hint_target = TWorldObjectRef(target);
  hint_second_target = TWorldObjectRef(second);

  bool particles = false;
  // In a sub-game the choice ends here even without a target: neither the strip pair nor the other
  // scenes are tried.
  if (target || (game_desc && game_desc->sub_game)) {
    hint_arrow_shown = false;
    particles = true;
  } else if (!second && ShowCombinableItemsHint()) {
    // The strip has already started its hint on the pair, so its widget must be brought into view
    // for the hint to be seen.
    SlideBackToolbarWidgetOf(kWidgetInventory, false);
    SetToolbarWidgetVisibleOf(kWidgetInventory, true, true);
    particles = true;
  }
  if (!particles) {
    bool miniWindow = false;
    // The mini window flag belongs to the current game's entry for this game, not to the game's
    // own record, hence the lookup by number. No entry counts as no mini window.
    if (g_CurrentGameDesc && game_desc)
      for (const TSubGameDesc& entry : g_CurrentGameDesc->subgames)
        if (entry.game == game_desc->n) {
          miniWindow = entry.mini_window;
          break;
        }
    bool arrow = true;
    if (game_desc && game_desc->window_game && !miniWindow) {
      // The search may set arrow to false, and the object it found is then shown by particles like
      // an ordinary target.
      target = FindHintInOtherScenes(&arrow);
      hint_target = TWorldObjectRef(target);
    }
    if (target) {
      hint_arrow_shown = arrow;
      if (arrow) {
        hint_arrow_time = g_GameParams.life_time_hint_arrow;
        g_HintAnimRequested = false;
        if (const TStateHidingObjDesc* state = target->GetCurrentState())
          AddHintArrow(state->arrow_hint_pos, state->arrow_hint_rot, true);
      }
    } else if (g_WindowOpening) {
      hint_arrow_shown = true;
      g_HintAnimRequested = false;
      if (g_CurrentGameDesc) AddHintArrow(g_CurrentGameDesc->exit_pos, kExitArrowRotation, true);
    }
  }
  if (hint_arrow_shown) return;

  // The start stays at -1, -1 when the button is absent. Otherwise the flight starts at the
  // button's centre: at x 900 with a width of 80 that is 940.
  float start[2] = {-1.0f, -1.0f};
  if (const CBaseGui* button = right_menu ? right_menu->FindChild("ButtonHint") : nullptr) {
    start[0] = button->GetPos().x + static_cast<float>(button->GetRect().width) / 2.0f;
    start[1] = button->GetPos().y + static_cast<float>(button->GetRect().height) / 2.0f;
  }
  if (target && hint_effect) {
    hint_effect->SetTarget(target, start);
    hint_effect->SetState(CParticleHint::kFlying);
  }
  // The second effect serves either the partner or the strip item, so a partner returns before the
  // strip item can take the effect over.
  if (second && hint_effect2) {
    hint_effect2->SetTarget(second, start);
    hint_effect2->SetState(CParticleHint::kFlying);
    return;
  }
  IInventoryStrip* strip = FindInventoryStrip();
  std::string item;
  // For this game type the item is asked of the target itself. Otherwise it is the name
  // ChooseHintTarget left behind, which is empty unless a waiting object was chosen.
  if (game_desc && game_desc->game_type == kRevertGameType && target)
    item = target->GetInventoryCastObj();
  else
    item = hint_inventory_item;
  if (!strip || item.empty()) return;
  const engVector slot = strip->SlotPosByName(item, true);
  const float at[2] = {slot.x, slot.y};
  if (hint_effect2) {
    hint_effect2->SetPath(at, start);
    hint_effect2->SetState(CParticleHint::kFlying);
  }
  const CBaseGui* inventory = ToolbarWidgetOf(kWidgetInventory);
  if (inventory && !inventory->IsVisible()) {
    const CBaseGui* list = ToolbarWidgetOf(kWidgetList);
    // The list's visibility has to be noted before the list is hidden below.
    if (list && list->IsVisible()) toolbar_restore_pending = 1;
    SetToolbarWidgetVisibleOf(kWidgetInventory, true, true);
    SetToolbarWidgetVisibleOf(kWidgetList, false, true);
  }
}

// Returns the object to point at and gives its partner through second, which is written only on
// some of the return paths, so the caller starts it at null. Listed objects come first, then
// collected ones, and an ActiveDrag pair only when there are neither.
CWorldObject* CFindObject::ChooseHintTarget(CWorldObject** second) {
  if (!list_game) return nullptr;
  std::set<std::string> listed;
  for (int i = 0; i < list_game->GetCount(); ++i)
    if (const CListBoxBaseElement* line = list_game->GetItem(i); line && line->description)
      listed.insert(line->description->type);

  std::vector<CWorldObject*> candidates;
  // Keyed by creation number, so the first waiting object is the oldest.
  std::map<uint64_t, std::pair<CWorldObject*, std::string>> needs;
  // The whole registry is walked here, whichever game owns a field, whereas the object walk in
  // CollectHintCandidates keeps to this game's fields.
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& owned : field.objects) {
      CWorldObject* object = owned.get();
      const TStateHidingObjDesc* state = object->GetCurrentState();
      if (!state || state->no_hint) continue;
      const std::string& type = object->GetTypeName();
      if (listed.contains(type)) {
        candidates.push_back(object);
      } else if (!listed.empty() && !state->inventory_cast_obj.empty()) {
        needs.try_emplace(object->creation_number, object, state->inventory_cast_obj);
      }
    }
  // The random pick it returns is dropped, because the full vector is wanted for sorting by
  // distance.
  if (candidates.empty()) static_cast<void>(CollectHintCandidates(candidates));
  if (candidates.empty()) {
    CWorldObject* dragged = nullptr;
    CWorldObject* target = nullptr;
    FindActiveDragPair(dragged, target);
    // The destination becomes the partner, so the two effects show both ends of the move.
    if (second) *second = target;
    return dragged;
  }

  // Half the screen plus the view offset gives the middle in the coordinates of object positions:
  // a screen 1024 wide with an offset of 100 gives x 612.
  const engVector middle(LogicalScreenSize().x / 2.0f + g_ViewTransform.offsetX,
                         LogicalScreenSize().y / 2.0f + g_ViewTransform.offsetY);
  auto distance = [&middle](const CWorldObject* o) {
    const engVector d = o->position - middle;
    return std::sqrt(d.x * d.x + d.y * d.y);
  };
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [&](const CWorldObject* a, const CWorldObject* b) { return distance(a) < distance(b); });

  // This pass covers the candidates before the next loop looks at them, so an object whose current
  // state opens a sub-game wins even if it is the farthest.
  for (CWorldObject* c : candidates) {
    const THidingObjectDesc* desc = c->GetDescription();
    if (!desc) continue;
    for (const TSubGameDesc& entry : sub_games)
      if (entry.clk_object == desc->name && entry.state == c->current_state)
        if (const TGame* record = FindGameOfSubLocation(entry.game); record && record->sub_game)
          return c;
  }

  std::vector<std::pair<CWorldObject*, CWorldObject*>> remembered;
  for (CWorldObject* c : candidates) {
    CWorldObject* other = nullptr;
    // c is a copy of the pointer, so putting the secret object in its place leaves candidates
    // unchanged, and the checks below apply to the replacement.
    if (c->hide_object_mutex != 0)
      if (CWorldObject* secret = g_WorldObjectRegistry.FindObjectByHideSecret(c->hide_object_mutex))
        c = secret;
    if (c->receiver_mutex > 0) {
      std::vector<CWorldObject*> parts;
      static_cast<void>(CollectObjectsByCombiMutex(parts, c->receiver_mutex));
      // Two halves stand in for their whole: with receiver_mutex 4 and two objects of combi_mutex
      // 4, those two become the hint and its partner. With fewer than two, the object itself
      // stays.
      if (parts.size() >= 2) {
        c = parts[0];
        other = parts[1];
      }
    }
    const TStateHidingObjDesc* state = c->GetCurrentState();
    if (!c->GetDescription() || !state) {
      if (second) *second = other;
      return c;
    }
    if (!state->no_hint && !state->linked_objects.empty()) {
      std::vector<CWorldObject*> linked;
      size_t begin = 0;
      const std::string& text = state->linked_objects;
      // Splits at semicolons and skips empty names, so "a;;b" gives a and b. begin moves past end
      // on each turn, which ends the loop after the last name.
      while (begin <= text.size()) {
        const size_t end = std::min(text.find(';', begin), text.size());
        if (end > begin) {
          std::vector<CWorldObject*> named;
          if (g_WorldObjectRegistry.CollectByName(text.substr(begin, end - begin), named))
            linked.insert(linked.end(), named.begin(), named.end());
        }
        begin = end + 1;
      }
      // Names that find nothing leave the next candidate to answer.
      if (!linked.empty()) {
        if (second) *second = linked.size() > 1 ? linked[1] : other;
        return linked.front();
      }
    }
    // An object with this sprite is only set aside. It is used if no other candidate answers and
    // no held item has an object waiting for it.
    if (state->sprite != "spt_f-empty") {
      if (second) *second = other;
      return c;
    }
    remembered.emplace_back(c, other);
  }

  for (const auto& [number, entry] : needs) {
    TInventoryEntryList* items = CurrentItems();
    // An entry is enough here; unlike HoldsEnough, the count is not compared. The stored name lets
    // OnHintButton run the second effect between the button and that slot.
    if (items && FindInventoryEntry(*items, entry.second)) {
      hint_inventory_item = entry.second;
      return entry.first;
    }
  }
  if (remembered.empty()) return nullptr;
  if (second) *second = remembered.front().second;
  return remembered.front().first;
}

// Gathers what can be acted on without the list: passages worth entering, and this game's objects
// that can be pressed, taken or given a held item. The set merges objects that pass several tests.
// out is appended to, and the result is one random member, or null when nothing qualified.
CWorldObject* CFindObject::CollectHintCandidates(std::vector<CWorldObject*>& out) {
  TSubLocation* sub = g_CurrentLocation.FindSubLocation(g_CurrentSubLocation);
  if (!g_CurrentGameDesc || !sub) return nullptr;
  WorldObjectPtrSet set;

  WorldObjectPtrSet passages;
  static_cast<void>(HasOpenUnvisitedPassage(&passages));
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const TGameProgress* progress =
      profile ? profile->progress.FindGameProgress(g_CurrentSubLocation) : nullptr;
  for (CWorldObject* p : passages)
    for (const TSubGameDesc& e : g_CurrentGameDesc->subgames) {
      if (e.state != p->current_state || e.clk_object != p->GetTypeName()) continue;
      const TGame* r = sub->FindGame(e.game);
      if (!r) continue;
      const bool visited = progress && progress->done_games.contains(e.game);
      // Two things must hold for a skip: the game was visited or has -1 as its
      // starting_default_game_n, and it is either a one-way ordinary game or a visited one of the
      // no-return type. An unvisited game with starting_default_game_n 5 is therefore kept.
      if ((visited || r->starting_default_game_n == -1) &&
          ((!r->sub_game && !e.mini_window && r->return_to_game_n == -1) ||
           (visited && r->game_type == kNoReturnGameType)))
        continue;
      if (!e.mini_window || HasUsableObjectInWindowGame(r, 0)) set.insert(p);
    }

  for (auto& [id, field] : g_WorldObjectRegistry.fields) {
    if (!(field.owner == TGameRef(this))) continue;
    for (const auto& owned : field.objects) {
      CWorldObject* o = owned.get();
      const TStateHidingObjDesc* state = o->GetCurrentState();
      if (!state || state->no_hint) continue;
      const int action = FindObjectActionIndex(state->mode);
      const bool noCast = state->inventory_cast_obj.empty();
      const bool toInventory = action == static_cast<int>(EObjectAction::ToInventory);
      if (o->enabled && ((toInventory && noCast) || state->show_hint)) set.insert(o);
      // Being enabled is not asked for here, nor in the last test below, where holding enough of
      // the wanted item decides.
      if (!state->iterated_objects.empty() && noCast) set.insert(o);
      if (o->enabled && noCast &&
          (toInventory || action == static_cast<int>(EObjectAction::Click) ||
           action == static_cast<int>(EObjectAction::PersDialog)))
        set.insert(o);
      if (!noCast && HoldsEnough(state->inventory_cast_obj)) set.insert(o);
    }
  }
  out.insert(out.end(), set.begin(), set.end());
  if (set.empty()) return nullptr;
  // The pick is an offset from begin, so the upper bound is the size minus one; the empty check
  // above keeps that from becoming -1.
  const int pick = g_Engine ? g_Engine->Random_IntInRange(0, static_cast<int>(set.size()) - 1) : 0;
  return *std::next(set.begin(), pick);
}

// Judges a game by its stored placements, not by live objects. A placement that waits for an item
// counts only through that item, even if its mode is Click.
bool CFindObject::HasUsableObjectInWindowGame(const TGame* record, int /*extra*/) {
  if (!hint_search_active || !record) return false;
  const auto scene =
      std::find_if(hint_other_scenes.begin(), hint_other_scenes.end(),
                   [record](const auto& entry) { return entry.second == record->n; });
  // A scene that could not be loaded counts as usable, so its passage stays a candidate.
  if (scene == hint_other_scenes.end()) return true;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  bool usable = false, clickable = false, waiting = false;
  for (const TWorldField& field : scene->first)
    for (const THOObject& placement : field.objects) {
      const THidingObjectDesc* desc = g_WorldObjectRegistry.FindDescription(placement.name.c_str());
      if (!desc) continue;
      int e = placement.current_state;
      // The clamp applies to the stored state only: with 3 states, 5 becomes 2. The player's
      // recorded numbers are added afterwards, and a sum outside the states is ignored by the
      // range check.
      if (!desc->states.empty()) e = std::min(e, static_cast<int>(desc->states.size()) - 1);
      if (profile) {
        const auto& pairs = profile->progress.object_name_pairs;
        if (const auto game = pairs.find(record->n); game != pairs.end())
          if (const auto it = game->second.find(placement.name); it != game->second.end())
            e += it->second.first + it->second.second;
      }
      if (e >= 0 && static_cast<size_t>(e) < desc->states.size()) {
        const TStateHidingObjDesc& s = desc->states[static_cast<size_t>(e)];
        if (!s.inventory_cast_obj.empty()) {
          waiting = true;
          if (HoldsEnough(s.inventory_cast_obj)) usable = true;
          continue;
        }
        if (s.auto_play || s.mode == "PersDialog" || s.mode == "Click" || s.mode == "ToInventory" ||
            s.mode == "WaitTime")
          clickable = true;
      }
      if (usable || (clickable && !waiting)) return true;
    }
  return usable || (clickable && !waiting);
}

void CFindObject::LoadHintOtherScenes() {
  if (!g_CurrentSubLocationDesc) return;
  const std::string* own = game_desc ? &game_desc->full_path : nullptr;
  for (const TGame& game : g_CurrentSubLocationDesc->Games) {
    if (own && game.full_path == *own) continue;
    THOScene scene;
    // The saved scene is preferred, and the scene file is read only if that fails. A game with
    // neither gets no entry.
    if (LoadSavedScene(game, scene) || LoadGameSceneFile(game, scene))
      hint_other_scenes.emplace_back(std::move(scene.fields), game.n);
  }
}

// Returns the hotspot leading to the first loaded scene that has an available action. Placements
// whose scene has no hotspot are passed over, and arrow is written only together with a found
// hotspot.
CWorldObject* CFindObject::FindHintInOtherScenes(bool* arrow) {
  for (const auto& [fields, n] : hint_other_scenes) {
    const TGame* record = FindGameOfSubLocation(n);
    if (!record || record->sub_game) continue;
    const std::vector<TSubGameDesc>* subGames = GetGameSubGames(n);
    // An empty list for games without sub-games. Being a named constant, it lets the choice below
    // yield a reference instead of copying a vector for each placement.
    static const std::vector<TSubGameDesc> none;
    for (const TWorldField& field : fields)
      for (const THOObject& placement : field.objects) {
        TObjectPlacement place{placement.name, placement.current_state, placement.disable};
        bool passage = false;
        if (!IsObjectActionAvailable(g_WorldObjectRegistry.FindDescription(placement.name.c_str()),
                                     place, subGames ? *subGames : none, n, &passage, 0))
          continue;
        if (CWorldObject* hotspot = FindPathHotspot(n)) {
          if (arrow) *arrow = record->Location;
          return hotspot;
        }
      }
  }
  return nullptr;
}
