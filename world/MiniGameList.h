// The ordered list of stand-alone mini-game entries that the mini-games
// dialog groups and the stand-alone host plays. Nothing in the program fills
// it; whoever provides entries adds them.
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

extern CMiniGameList g_MiniGameList;
