// The ordered list of stand-alone mini-game entries that the mini-games
// dialog groups and the stand-alone host plays; the list file of the data
// set fills it at start-up (world/MiniGameListFile.h).
#pragma once

#include <deque>

#include "world/MiniGameEntry.h"

class CMiniGameList {
 public:
  // The entry's position from 0; with skipListed every listed entry from the
  // first up to and including the entry lowers it by one. -1 for null or an
  // entry not in the list.
  int IndexOf(const TMiniGameEntry* entry, bool skipListed) const;
  // The first entry; null for an empty list.
  TMiniGameEntry* GetFirst();
  // Makes the entry's resource set from its script (a set held from an
  // earlier load goes first), loads its scene as objects without a game when
  // asked, and sets time_left to time. False when the scene did not load.
  [[nodiscard]] bool LoadEntry(TMiniGameEntry* entry, bool loadScene);

  // Entries keep their addresses while others are added.
  std::deque<TMiniGameEntry> entries;
};

// The number of entries whose listed flag is clear.
int CountUnlistedEntries(const CMiniGameList& list);
// The group (0..4) of an unlisted position when each of the five groups
// holds groupSize entries: index / groupSize, 0 beyond the fifth group (and
// for no group size), -1 before the first entry.
int MiniGameGroupOf(int index, int groupSize);

extern CMiniGameList g_MiniGameList;
// The entry the stand-alone host plays; null when none.
extern TMiniGameEntry* g_CurrentMiniGameEntry;
