// Operations on a player's inventory list: find an entry, take one item of
// it, remove it, move it to the end. Names are compared exactly.
#pragma once

#include <string>
#include <vector>

#include "xml/InventoryItemState.h"

using TInventoryEntryList = std::vector<TInventoryItemState>;

// The first entry of that name, or null.
TInventoryItemState* FindInventoryEntry(TInventoryEntryList& list, const std::string& name);

// Takes one item of the first entry of that name: a pending removal first;
// otherwise the count drops and the entry goes when it reaches 0 or when all
// is set. Later entries of the same name are left alone.
void TakeInventoryEntry(TInventoryEntryList& list, const std::string& name, bool all);

void RemoveInventoryEntry(TInventoryEntryList& list, const std::string& name);

// Moves the entry of that name to the end, keeping the order of the others,
// when index is below the number of entries.
void MoveInventoryEntryToEnd(TInventoryEntryList& list, const std::string& name, int index);

// Makes a list restored from a save hold what the operations above expect:
// one entry per name (the first kept) and no negative counts.
void NormalizeInventoryEntryList(TInventoryEntryList& list);
