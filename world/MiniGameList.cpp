/*
 * Finds mini-game entries by address, prepares one for play and sorts unlisted positions into
 * groups. The result of IndexOf with skipListed has the form that MiniGameGroupOf takes, -1
 * included.
 */
#include "world/MiniGameList.h"

#include "world/UserSceneFile.h"
#include "xml/HOScene.h"

CMiniGameList g_MiniGameList;
TMiniGameEntry* g_CurrentMiniGameEntry = nullptr;

int CMiniGameList::IndexOf(const TMiniGameEntry* entry, bool skipListed) const {
  if (!entry) return -1;
  int index = 0;
  int listedSoFar = 0;
  for (const TMiniGameEntry& e : entries) {
    // Counted before the address test, so a listed entry lowers its own result too: a listed entry
    // in first place gives 0 - 1 = -1.
    if (skipListed && e.listed) ++listedSoFar;
    if (&e == entry) return index - listedSoFar;
    ++index;
  }
  return -1;
}

TMiniGameEntry* CMiniGameList::GetFirst() { return entries.empty() ? nullptr : &entries.front(); }

bool CMiniGameList::LoadEntry(TMiniGameEntry* entry, bool loadScene) {
  if (!entry) return false;
  // The old set is destroyed before the new one is built, so the two do not exist side by side.
  entry->resources.reset();
  entry->resources = std::make_unique<engResourceSet>(entry->resource_script.c_str());
  bool loaded = true;
  if (loadScene) {
    // The host's working copy lives in the per-user folder.
    loaded = entry->scene_path == kMiniGameSceneCopy
                 ? LoadUserSceneFile(kMiniGameSceneCopy, nullptr)
                 : LoadSceneFile(entry->scene_path.c_str(), nullptr);
  }
  entry->time_left = entry->time;
  return loaded;
}

int CountUnlistedEntries(const CMiniGameList& list) {
  int count = 0;
  for (const TMiniGameEntry& entry : list.entries)
    if (!entry.listed) ++count;
  return count;
}

int MiniGameGroupOf(int index, int groupSize) {
  if (index < 0) return -1;
  if (groupSize <= 0) return 0;
  const int group = index / groupSize;
  // With groupSize 6, index 29 gives group 4, while index 30 gives 5 and falls back to 0.
  return group > 4 ? 0 : group;
}
