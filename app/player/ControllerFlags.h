// The in-game controller's player index and the flags it sets around
// particular stores and loads of the player's progress.
#pragma once

#include <atomic>
#include <cstdint>

// The player index of the current location: selects the location's player
// block and keys the player's location state in the profile.
extern int32_t g_CurrentPlayer;

// Set while a level is being completed (or the results splash stores): the
// store adds the game's achievements to the profile's.
extern bool g_CompletingLevel;
// Cleared while a level is being completed; while set, a store of a sub-game
// keeps its transient text as the sub-game text.
extern bool g_ProgressStoreEnabled;

// Set while a game switch or a replay starts a level (a store then puts the
// game's stored value back to its reset value) and while a sub-game returns
// to its outer game; the progress load, which may run on the scene loader
// thread, reads both to place sub-game records.
extern std::atomic<bool> g_SwitchingGame;
extern std::atomic<bool> g_ReturningFromSubGame;
