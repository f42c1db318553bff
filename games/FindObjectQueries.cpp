// The hidden-object game's answers beyond one object: whether the tutorial
// step lets a click through, which objects lead somewhere unfinished, and
// whether a chain of sub-game hotspots leads to another game.
#include <algorithm>

#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/FindObject.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "world/ControllerState.h"
#include "world/SubLocationDependencies.h"
#include "xml/Game.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"
#include "xml/HintBehavior.h"
#include "xml/Location.h"

namespace {

constexpr int kHudLayer = 2;

// Returns a reference, so the empty answer has to be a static string that outlives the call.
// NameOf does the same.
const std::string& TypeOf(CWorldObject* object) {
  static const std::string none;
  const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
  return desc ? desc->type : none;
}

const std::string& NameOf(CWorldObject* object) {
  static const std::string none;
  const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
  return desc ? desc->name : none;
}

template <class Visit>
void ForEachSceneObject(Visit visit) {
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects) visit(object.get());
}

// An object counts when its sub_object equals the block's category_mutex and its effect_mode is
// not 1.
bool SkinShown(const TSubGameBlock& block) {
  bool shown = false;
  ForEachSceneObject([&](CWorldObject* o) {
    shown = shown || (o->sub_object == block.category_mutex && o->effect_mode != 1);
  });
  return shown;
}

}  // namespace

// The current hint kind decides which objects accept a click. A visible splash of kind ET_OK
// blocks even a null object; past that test, null is let through before the kind is looked at.
// Kinds not named in the switch allow everything.
bool CFindObject::IsClickAllowedByTutorial(CWorldObject* object) {
  const THintEvents& e = g_HintEvents;
  const int kind = e.current_kind;
  const std::string& target = e.current_text_a;
  const CBaseGui* splash = g_GuiManager.GetDialog(kHudLayer, "hint_splash");
  const bool splashShown = splash && splash->IsVisible();
  if (splashShown && kind == ET_OK) return false;
  if (!object) return true;
  switch (kind) {
    case ET_BUTTON_CLICK:
    case ET_GIVE_INVENTORY_OBJECT:
      return false;
    case DRAG_COMBI_OBJ:
    case FIND_OBJ:
      return TypeOf(object) == target;
    // The object must be among the parts of every owner of the target type, and an owner whose
    // parts cannot be collected blocks the click. With no owner in the scene the loop is skipped
    // and the click passes.
    case CREATE_COMBI_OBJ: {
      std::vector<CWorldObject*> owners;
      static_cast<void>(g_WorldObjectRegistry.CollectByType(target, owners, this));
      for (CWorldObject* owner : owners) {
        std::vector<CWorldObject*> parts;
        if (!CollectObjectsByCombiMutex(parts, owner->receiver_mutex)) return false;
        if (std::find(parts.begin(), parts.end(), object) == parts.end()) return false;
      }
      return true;
    }
    case ET_INVENTORY_OPEN:
      return !splashShown;
    case ET_START_GAME:
      // An empty name in the hint means any object will do.
      return e.current_text_5.empty() || e.current_text_5 == NameOf(object);
    // Restricts clicks only while the splash is visible. Then it accepts the named object itself,
    // or the one that the target's current state names as inventory_cast_obj.
    case ET_ITERATE_OBJECT: {
      if (!splashShown) return true;
      const std::string& name = NameOf(object);
      if (name == target) return true;
      CWorldObject* first = g_WorldObjectRegistry.FindGameObjectByType(target, this);
      const TStateHidingObjDesc* state = first ? first->GetCurrentState() : nullptr;
      return state && state->inventory_cast_obj == name;
    }
    case ET_CREATE_PALETTE: {
      const TStepHint* step = CurrentHintStep();
      return step && NameOf(object) == step->param1;
    }
    default:
      return true;
  }
}

// Visits every object even after the first hit, because out has to receive all of them; out may be
// null when only the answer matters. Free play or a missing profile gives false and leaves out
// untouched.
bool CFindObject::HasOpenUnvisitedPassage(WorldObjectPtrSet* out) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (g_FreePlayMode || !profile) return false;
  bool any = false;
  ForEachSceneObject([&](CWorldObject* object) {
    // An object can qualify in two ways. The sub-location way is tried only while this game is not
    // completed; if it finds nothing open, the object still goes on to the sub-game test below.
    if (!completed) {
      const int s = GetSubGameSubLocation(object);
      if (s != -1) {
        const TGameProgress* record = profile->progress.FindGameProgress(s);
        bool emotionOk = true;
        // A saved record decides by itself: open while sub_location_done is 0. Without a record,
        // the dependencies must be met.
        const bool open = record ? record->sub_location_done == 0
                                 : AreSubLocationDependenciesMet(s, g_CurrentLocation, emotionOk);
        if (open) {
          any = true;
          if (out) out->insert(object);
          return;
        }
      }
    }
    TSubGameBlock block;
    const int g = FindSubGameForObject(object, &block, nullptr);
    // A game number already in the level's sub_game_ids is not counted as open.
    if (g == -1 || !g_CurrentLevelDesc || g_CurrentLevelDesc->sub_game_ids.contains(g)) return;
    // A window whose category has nothing left in the scene leads nowhere.
    if (block != TSubGameBlock() && !SkinShown(block)) return;
    any = true;
    if (out) out->insert(object);
  });
  return any;
}

void CFindObject::RefreshObjects() {
  WorldObjectPtrSet scratch;
  static_cast<void>(HasOpenUnvisitedPassage(&scratch));
}

// Returns the first hotspot in subgames order from which a chain reaches the target. Only the
// first object collected for each entry is looked at, and it must be enabled and in the entry's
// state.
CWorldObject* CFindObject::FindPathHotspot(int target) {
  if (target == -1 || !game_desc) return nullptr;
  for (const TSubGameDesc& q : game_desc->subgames) {
    if (q.inventory_link) continue;
    std::vector<CWorldObject*> objects;
    if (!g_WorldObjectRegistry.CollectByType(q.clk_object, objects) || objects.empty()) continue;
    CWorldObject* h = objects.front();
    // Reset for every hotspot, since games visited on one failed branch must not block the next.
    // It starts with this game, so the search cannot lead back through it.
    hint_visited_games = {game_desc->n};
    if (h->current_state == q.state && h->enabled && SubGamePathExists(target, q.game)) return h;
  }
  return nullptr;
}

// Depth-first search over the sub-game entries. Each game is marked before its entries are
// followed, which ends cycles such as 3 to 5 to 3. Inventory links are not followed.
bool CFindObject::SubGamePathExists(int target, int from) {
  if (from == target) return true;
  hint_visited_games.insert(from);
  const std::vector<TSubGameDesc>* subGames = GetGameSubGames(from);
  if (!subGames || subGames->empty()) return false;
  for (const TSubGameDesc& r : *subGames) {
    if (r.inventory_link || hint_visited_games.contains(r.game)) continue;
    const THOObject* placement = FindPlacementRecord(r.clk_object, from, true);
    if (!placement) continue;
    // The path may cross other games, so the object's state is worked out from its placement
    // record and the saved progress, not from a live object. Placed in state 1 with a saved pair
    // of 1 and 0, it counts as state 2 and matches an entry that asks for 2.
    int state = placement->current_state;
    bool enabled = !placement->disable;
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !game_desc) return false;
    const TProgress& progress = profile->progress;
    if (const auto game = progress.object_name_pairs.find(from);
        game != progress.object_name_pairs.end())
      if (const auto it = game->second.find(r.clk_object); it != game->second.end())
        state += it->second.first + it->second.second;
    // A name in the saved set enables an object that its placement record disables.
    if (const auto game = progress.object_name_sets.find(from);
        game != progress.object_name_sets.end() && game->second.contains(r.clk_object))
      enabled = true;
    if (state == r.state && enabled && SubGamePathExists(target, r.game)) return true;
  }
  return false;
}

// The result points into hint_other_scenes, so it must not be kept across a change of that
// container. With anyGame false, only records of the given game are considered.
const THOObject* CFindObject::FindPlacementRecord(const std::string& name, int gameNumber,
                                                  bool anyGame) {
  if (name.empty() || gameNumber == -1) return nullptr;
  auto search = [&](bool ownGame) -> const THOObject* {
    for (const auto& [fields, n] : hint_other_scenes) {
      if ((n == gameNumber) != ownGame) continue;
      for (const TWorldField& field : fields)
        for (const THOObject& object : field.objects)
          if (object.name == name) return &object;
    }
    return nullptr;
  };
  // The game's own records first: one name in two scenes must not lead the
  // search through the other game's object.
  if (const THOObject* own = search(true)) return own;
  return anyGame ? search(false) : nullptr;
}

TGame* CFindObject::FindGameOfSubLocation(int gameNumber) {
  TSubLocation* sub = g_CurrentLocation.FindSubLocation(g_CurrentSubLocation);
  return sub ? sub->FindGame(gameNumber) : nullptr;
}

bool CFindObject::AnyObjectEffectRunning() {
  bool running = false;
  // The visit cannot stop early, but once one effect is found IsEffectRunning is no longer called.
  ForEachSceneObject([&](CWorldObject* o) { running = running || o->IsEffectRunning(); });
  return running;
}
