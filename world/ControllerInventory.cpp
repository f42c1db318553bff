/*
 * Holds the inventory finder's pointer, null until other code assigns it.
 */
#include "world/ControllerInventory.h"

IControllerInventory* (*g_ControllerInventoryFinder)() = nullptr;
