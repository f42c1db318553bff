/*
 * Defines the controller's shared state; the two flags the scene loader thread may read are
 * atomic.
 */
#include "app/player/ControllerFlags.h"

int32_t g_CurrentPlayer = 0;
bool g_CompletingLevel = false;
bool g_ProgressStoreEnabled = true;
std::atomic<bool> g_SwitchingGame{false};
std::atomic<bool> g_ReturningFromSubGame{false};
