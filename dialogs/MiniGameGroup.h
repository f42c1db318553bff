// The mini-game group chosen in the mini-games dialog.
#pragma once

// 1 to 6 while a group is chosen, -1 otherwise.
extern int g_MiniGameGroup;
