/*
 * Defines the two shared variables, which start with no group chosen.
 */
#include "dialogs/MiniGameGroup.h"

int g_MiniGameGroup = -1;
const TMiniGameEntry* g_ChosenMiniGameEntry = nullptr;
