// The in-game controller's player index and the flags it sets around
// particular stores and loads of the player's progress.
#pragma once

#include <atomic>
#include <cstdint>

// The player index of the current location: selects the location's player
// block and keys the player's location state in the profile.
extern int32_t g_CurrentPlayerIndex;

// Set around the store at a level end: the game's achievements join the
// profile's.
extern bool g_LevelEndStore;
// Set around a store that puts the game's stored value back to its reset
// value.
extern bool g_KeepGameTimer;
// Set around a store whose sub-game keeps its transient text.
extern bool g_SubGameTextFlag;

// Set while the controller restarts a parent game or switches to another
// game of the same sub-location; the progress load, which may run on the
// scene loader thread, reads them to place sub-game records.
extern std::atomic<bool> g_ReturnToParentLoad;
extern std::atomic<bool> g_SwitchGameLoad;
