// What a finished game hands out: items, pictures, activation lists, found
// counts and reachable games; the store of the running level and the choice
// of the next game.
#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/Localization.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/FlyingObjects.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/controller/ControllerInventory.h"
#include "world/controller/GameController.h"
#include "world/controller/ProgressStore.h"
#include "xml/InventoryEntryList.h"

namespace {

// Moves the outcome of a finished game into the current player's profile and picks what is played
// next. ShowLevelReward takes and gives inventory entries and raises a reward or final picture
// dialog, while ApplyActivationLists empties the record's lists into per-game sets and counters.
// The helpers work on the current profile and give null or do nothing when there is none, so
// callers test for that. SaveGameProgress copies live values into the level's descriptions before
// storing them, and SelectNextGame moves the shared sub-location and game numbers, where
// sub-location -1 stands for both start and end.
std::vector<TInventoryItemState>* PlayerItems() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? &profile->progress.GetLocationState(g_CurrentPlayer).items : nullptr;
}

// Records the object in the profile's per-game sets and maps.
void RecordActivated(int game, const std::string& name) {
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
    profile->progress.object_name_sets[game].insert(name);
}

// The names go into a set, so accepting the same object again changes nothing.
void RecordAccepted(int game, const std::string& name) {
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
    profile->progress.object_name_sets_2[game].insert(name);
}

// Keeps a pair for each name: how often it was iterated plainly, and the last positive special
// value. Calls with special 0, 0 and 5 for one name give {1, 0}, {2, 0} and {2, 5}; a special call
// leaves the counter as it is.
void RecordIterated(int game, const std::string& name, int special) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  auto& entries = profile->progress.object_name_pairs[game];
  const auto it = entries.find(name);
  if (it == entries.end())
    entries[name] = special <= 0 ? std::pair{1, 0} : std::pair{0, special};
  else if (special <= 0)
    ++it->second.first;
  else
    it->second.second = special;
}

}  // namespace

// Works in three stages: entries are taken, then a non-empty finish list is given out, and the
// final picture is tried only when that list is empty. giveItems holds back only the giving; the
// taking and the dialogs happen without it. The result is true on each path.
bool CGameController::ShowLevelReward(TGame* record, bool giveItems) {
  if (g_FreePlayMode || !record) return true;
  std::vector<TInventoryItemState>* items = PlayerItems();
  // Items taken.
  for (const std::string& name : record->kill_inventory.list) {
    IControllerInventory* strip = FindControllerInventory();
    if (!strip || !items) continue;
    TakeInventoryEntry(*items, name, false);
    strip->Rebuild();
  }
  const TInventoryFinish& finish = record->inventory_finish;
  if (!finish.list.empty()) {
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
      static_cast<void>(g_SoundManager.Play("get_inventory_obj_after_hiden", false,
                                            profile->options.sound_volume,
                                            false));  // no channel kept
    // A missing dialog, or one of another type, gives null here, and the items below are still
    // handed out.
    auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "Get_Object_After_Level"));
    if (dialog) {
      if (CBaseGui* image = dialog->FindChild("MainImage")) {
        // When the sprite can't be found the image keeps the one it had, but it still moves to
        // this reward's position.
        if (engQuadSprite* sprite =
                g_LocationResources ? g_LocationResources->GetSprite(finish.image) : nullptr)
          image->SetSprite(sprite);
        image->SetPos(finish.delta_obj.x, finish.delta_obj.y);
      }
      if (auto* title = dynamic_cast<CText*>(dialog->FindChild("title_desc")))
        title->SetText(g_Localization.GetText(finish.title_text.c_str()));
      if (auto* text = dynamic_cast<CText*>(dialog->FindChild("text_desc")))
        text->SetText(g_Localization.GetText(finish.desc_text.c_str()));
    }
    if (giveItems && items) {
      for (const std::string& name : finish.list) {
        if (!FindControllerInventory()) continue;
        // An entry already held grows by one instead of getting a second entry.
        if (TInventoryItemState* held = FindInventoryEntry(*items, name))
          ++held->count;
        else
          AddInventoryItem(*items, name, -1, -1, 0);
      }
    }
    // Shown last, when its picture, texts and the items are in place.
    if (dialog) dialog->Show();
    return true;
  }
  if (!record->final_image.empty()) {
    auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "FinalDialog"));
    CBaseGui* back = dialog ? dialog->FindChild("MainBackGround") : nullptr;
    // The sprite is looked up before the old background is released, so a missing picture leaves
    // the dialog untouched and closed.
    engQuadSprite* sprite =
        back && g_LocationResources ? g_LocationResources->GetSprite(record->final_image) : nullptr;
    if (sprite) {
      back->Release();
      back->SetSprite(sprite);
      // Centres the picture by the sizes alone: a 1000 wide dialog and an 800 wide picture give x
      // = 500 - 400 = 100. The sizes are read after the new sprite is set. The qualified call
      // takes CAnimObject's own GetRect and not an override.
      const TGuiRect& outer = dialog->CAnimObject::GetRect();
      const TGuiRect& inner = back->GetRect();
      back->SetPos(outer.width / 2.0f - inner.width / 2.0f,
                   outer.height / 2.0f - inner.height / 2.0f);
      dialog->Show();
    }
  }
  return true;
}

// UpdatePlaying calls this on every frame in which the goal counts as reached, so the lists must
// be emptied after use; otherwise the counters of RecordIterated would grow with each frame. The
// lists are emptied even when there is no profile to record into.
void CGameController::ApplyActivationLists(CBaseGame* game) {
  TGame* record = game ? game->GetGameDesc() : nullptr;
  if (!record) return;
  for (const TActivateObj& entry : record->activated_objects)
    RecordActivated(entry.game_n, entry.type);
  for (const TActivateObj& entry : record->iterated_objects)
    RecordIterated(entry.game_n, entry.type, entry.special_iter);
  for (const TActivateObj& entry : record->accepted_objects)
    RecordAccepted(entry.game_n, entry.type);
  record->activated_objects.clear();
  record->iterated_objects.clear();
  record->accepted_objects.clear();
}

// With a stored 3, a merge that brings 5 for the same name gives 4, while a name new to the
// profile starts at 5.
void CGameController::MergeFoundCounts(const std::map<std::string, int>& counts) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  for (const auto& [name, count] : counts) {
    const auto [it, added] = profile->progress.name_values.try_emplace(name, count);
    if (!added) ++it->second;  // an existing count grows by one, not by count
  }
}

// Drops the entries with tag 0 from the player's list; the others keep their order.
void CGameController::RemoveStartInventory() {
  std::vector<TInventoryItemState>* items = PlayerItems();
  if (!items) return;
  std::erase_if(*items, [](const TInventoryItemState& item) { return item.tag == 0; });
}

// Unlike ShowLevelReward, it does not look for an entry already held before adding.
void CGameController::AddStartInventory() {
  std::vector<TInventoryItemState>* items = PlayerItems();
  if (!g_CurrentGameDesc || !items) return;
  for (const std::string& name : g_CurrentGameDesc->inventory_start)
    AddInventoryItem(*items, name, -1, -1, 0);
}

// Turns the game numbers of the record into unique names in the profile's condition_names. The
// numbers are looked up in the current sub-location, so g_CurrentSubLocation must still be the one
// the record belongs to.
void CGameController::RecordReachableGames(TGame* record) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!record || !profile) return;
  for (int number : record->sub_game_ids) {
    TSubLocation* sub = nullptr;
    for (TSubLocation& s : g_CurrentLocation.Location)
      if (s.n == g_CurrentSubLocation) sub = &s;
    if (!sub) continue;
    const TGame* game = nullptr;
    for (const TGame& g : sub->Games)
      if (g.n == number) game = &g;
    if (!game) return;
    profile->progress.condition_names.insert(game->unique_name);
  }
}

// Moves on to the next main game, or to the next sub-location when none is left in this one. The
// result is in g_CurrentSubLocation and g_CurrentGameNumber; a caller has to test for sub-location
// -1 before calling again, because the next call would take it as a fresh start.
void CGameController::SelectNextGame() {
  std::vector<TSubLocation>& subs = g_CurrentLocation.Location;
  if (subs.empty()) return;
  if (g_CurrentSubLocation == -1) {
    g_CurrentSubLocation = subs.front().n;
    return;
  }
  // Numbers are positions in the lists; one outside them ends the story here.
  if (g_CurrentSubLocation < 0 || size_t(g_CurrentSubLocation) >= subs.size() ||
      g_CurrentGameNumber < -1) {
    g_CurrentSubLocation = -1;
    return;
  }
  const std::vector<TGame>& games = subs[size_t(g_CurrentSubLocation)].Games;
  // Entries marked sub_game are passed over, as they are not part of the main line. With main,
  // sub, main and current number 0, number 1 is skipped and 2 is chosen. A current number of -1
  // starts the search at 0.
  while (g_CurrentGameNumber + 1 < int(games.size())) {
    ++g_CurrentGameNumber;
    if (!games[size_t(g_CurrentGameNumber)].sub_game) return;
  }
  g_CurrentGameNumber = 0;
  // The loop leaves out the last entry, so finishing the last sub-location falls through to -1
  // below.
  for (size_t i = 0; i + 1 < subs.size(); ++i) {
    if (subs[i].n == g_CurrentSubLocation) {
      g_CurrentSubLocation = subs[i].n + 1;
      return;
    }
  }
  g_CurrentSubLocation = -1;
}

// Lands the objects still in flight, for the scene's game and for the window game if there is one.
void CGameController::ClearGameDrawables() {
  if (g_CurrentGame) LandFlyingObjects(g_CurrentGame);
  if (g_CurrentMiniGame) LandFlyingObjects(g_CurrentMiniGame);
}

// The live values must reach the descriptions first, since StoreGameProgress is given those
// descriptions and not the running game.
void SaveGameProgress(bool finished) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile || !g_CurrentSubLocationDesc || !g_CurrentLevelDesc) return;
  // Without a running game the times keep the values they had.
  if (g_CurrentGame) {
    g_CurrentLevelDesc->game_time = g_CurrentGame->GetTotalPlayTime();
    if (TPlayerBlockDesc* block = g_CurrentLocation.FindPlayerBlock(g_CurrentPlayer))
      block->game_time = g_CurrentGame->GetRemainingTime();
  }
  g_CurrentLevelDesc->saved_float = g_HintCharge;
  g_CurrentLevelDesc->window_game = g_CurrentGame;
  StoreGameProgress(*profile, &g_CurrentLocation, g_CurrentSubLocationDesc, g_CurrentLevelDesc,
                    finished);
}
