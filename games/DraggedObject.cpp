/*
 * Defines the shared dragged-object pointer, which starts out null.
 */
#include "games/DraggedObject.h"

CWorldObject* g_DraggedSpriteObject = nullptr;
