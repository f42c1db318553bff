/*
 * Defines the controller's shared state, with index zero and flags cleared.
 */
#include "world/ControllerFlags.h"

int32_t g_CurrentPlayerIndex = 0;
bool g_LevelEndStore = false;
bool g_KeepGameTimer = false;
bool g_SubGameTextFlag = false;
std::atomic<bool> g_ReturnToParentLoad{false};
std::atomic<bool> g_SwitchGameLoad{false};
