/*
 * Holds the pointer to the carried object, null from the start.
 */
#include "world/DraggedObject.h"

CWorldObject* g_DraggedSpriteObject = nullptr;
