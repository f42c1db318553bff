// The game's sub-game lookups (which sub-game an object or an inventory item
// opens, by record and by window) and the object records it keeps in the
// player's progress.
#include <string>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "world/ControllerState.h"
#include "world/SubLocationDependencies.h"
#include "world/WorldObject.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr int kFirstSpecialProgressKey = 1000;  // keys from here are not sub-locations

// Points into the object's description, so the result must not outlive it. Null means that there
// is no object or no description.
const std::string* TypeOf(const CWorldObject* object) {
  return object && object->description ? &object->description->type : nullptr;
}

bool OpensFor(const TSubGameDesc& entry, const std::string& type, int state) {
  return entry.clk_object == type && entry.state == state;
}

// Both outputs are optional; callers pass null for what they don't need.
void Fill(const TSubGameDesc& entry, TSubGameBlock* block, TSubGameDesc* record) {
  if (block) *block = entry.sub_game_block;
  if (record) *record = entry;
}

TProgress* CurrentProgress() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? &profile->progress : nullptr;
}

}  // namespace

// Returns the game of the first entry that matches the object's type and current state, or -1. It
// also changes the object: a match here enables it, a match only in the game returned to disables
// it, and with no match enabled keeps its value.
int CBaseGame::FindSubGameForObject(CWorldObject* object, TSubGameBlock* block,
                                    TSubGameDesc* record) {
  if (g_FreePlayMode || !object) return -1;
  const std::string* type = TypeOf(object);
  const std::string none;
  const std::string& objectType = type ? *type : none;
  // The game this one returns to may open a sub-game for the same object:
  // the object then stays clickable only through that game.
  bool openedElsewhere = false;
  if (game_desc && game_desc->return_to_game_n != -1 && g_CurrentSubLocationDesc) {
    for (const TGame& other : g_CurrentSubLocationDesc->Games) {
      if (other.n != game_desc->return_to_game_n) continue;
      for (const TSubGameDesc& entry : other.subgames)
        openedElsewhere = openedElsewhere || OpensFor(entry, objectType, object->current_state);
    }
  }
  for (const TSubGameDesc& entry : sub_games) {
    if (!OpensFor(entry, objectType, object->current_state)) continue;
    object->enabled = true;
    Fill(entry, block, record);
    return entry.game;
  }
  // Reached only when this game has no matching entry, so its own sub-games take precedence over
  // those of the game it returns to.
  if (openedElsewhere) object->enabled = false;
  return -1;
}

// Searches this game's own entries first, then those of every game in the current location, and
// takes the first match. Only entries with inventory_link count, so an entry meant for a scene
// object of the same name is passed over.
int CBaseGame::FindSubGameForItem(const std::string& name, TSubGameBlock* block,
                                  TSubGameDesc* record, int state) {
  if (g_FreePlayMode || name.empty()) return -1;
  const auto matches = [&](const TSubGameDesc& entry) {
    return entry.clk_object == name && entry.inventory_link && entry.state == state;
  };
  for (const TSubGameDesc& entry : sub_games) {
    if (!matches(entry)) continue;
    Fill(entry, block, record);
    return entry.game;
  }
  for (const TSubLocation& sub : g_CurrentLocation.Location)
    for (const TGame& game : sub.Games)
      for (const TSubGameDesc& entry : game.subgames) {
        if (!matches(entry)) continue;
        Fill(entry, block, record);
        return entry.game;
      }
  return -1;
}

// Goes by type alone: unlike FindSubGameForObject it ignores the state, so the first entry for the
// type answers whatever state the object is in.
int CBaseGame::GetSubGameSubLocation(CWorldObject* object) const {
  const std::string* type = TypeOf(object);
  if (g_FreePlayMode || !type) return -1;
  for (const TSubGameDesc& entry : sub_games)
    if (entry.clk_object == *type) return entry.sublocation;
  return -1;
}

// Matches the window through category_mutex instead of the object's type, and leaves the object's
// enabled flag alone.
int CBaseGame::FindSubGameByWindow(CWorldObject* object, TSubGameBlock* block) const {
  if (g_FreePlayMode || !object) return -1;
  for (const TSubGameDesc& entry : sub_games) {
    if (entry.sub_game_block.category_mutex != object->sub_object) continue;
    if (block) *block = entry.sub_game_block;
    return entry.game;
  }
  return -1;
}

bool CBaseGame::AreAllSubLocationsFinished() {
  TProgress* progress = CurrentProgress();
  if (!progress) return false;
  size_t count = 0;
  for (const auto& [key, record] : progress->sub_location_progress)
    if (key < kFirstSpecialProgressKey) ++count;
  // Sub-locations without a record must count as unfinished, and the loop below sees only records.
  // With 4 sub-locations and 3 records the answer is false before any record is checked.
  if (count < g_CurrentLocation.Location.size()) return false;
  for (const auto& [key, record] : progress->sub_location_progress)
    if (key < kFirstSpecialProgressKey && !IsLastGameOfSubLocation(key, record)) return false;
  return true;
}

// The set for a game is created on first use, and a repeated name changes nothing. The profile is
// not saved here; that is left to the caller.
void CBaseGame::RecordActivatedObject(int game, const std::string& name) {
  if (TProgress* progress = CurrentProgress()) progress->object_name_sets[game].insert(name);
}

void CBaseGame::RecordAcceptedObject(int game, const std::string& name) {
  if (TProgress* progress = CurrentProgress()) progress->object_name_sets_2[game].insert(name);
}

// Keeps a pair per name: first counts the calls with special at 0 or below, second holds the
// latest positive special. Calls with 0, 0 and 5 leave {2, 5}. A positive special never raises the
// count, so a name first seen with 5 starts at {0, 5}.
void CBaseGame::RecordIteratedObject(int game, const std::string& name, int special) {
  TProgress* progress = CurrentProgress();
  if (!progress) return;
  auto& objects = progress->object_name_pairs[game];
  const auto found = objects.find(name);
  if (found == objects.end()) {
    objects[name] = special <= 0 ? std::pair{1, 0} : std::pair{0, special};
  } else if (special <= 0) {
    ++found->second.first;
  } else {
    found->second.second = special;
  }
}
