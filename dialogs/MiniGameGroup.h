// The mini-game group chosen in the mini-games dialog.
#pragma once

struct TMiniGameEntry;

// 1 to 6 while a group is chosen, -1 otherwise.
extern int g_MiniGameGroup;
// The entry chosen with the group; null when none.
extern const TMiniGameEntry* g_ChosenMiniGameEntry;
