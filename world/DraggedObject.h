// The scene object the player carries in a drag state; it is drawn by the
// game at the mouse, never in its place.
#pragma once

class CWorldObject;

// Null when nothing is carried.
extern CWorldObject* g_DraggedSpriteObject;
