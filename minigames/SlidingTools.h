// What the games that slide pieces along tracks share: the system pointer
// put back onto the dragged piece each frame (the player's wish is then the
// motion since), the hidden cursor while it is held, the opaque-pixel test
// of a field point on an element's picture, the element of an index and
// the logged refusal of a description.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/Vector.h"
#include "games/CurrentGame.h"
#include "games/TemplateMiniGame.h"
#include "gui/CursorSet.h"
#include "xml/SpriteStates.h"

// Moves the system pointer to the screen point, each coordinate cut to an
// integer (and kept within the range a pointer can take); the point it went
// to, which the next frame reads.
inline engVector PinPointer(const engVector& at) {
  auto cut = [](float v) {
    constexpr float kFar = CTemplateMiniGame::kMaxSavedCoordinate;
    return std::isnan(v) ? 0.0f : std::trunc(std::clamp(v, -kFar, kFar));
  };
  const engVector pinned(cut(at.x), cut(at.y));
  engVector moved = pinned;  // the call turns it into desktop pixels
  SetMousePos(&moved.x, &moved.y);
  return pinned;
}

// The game's cursor: hidden with -1, as the drawn cursor of the game and of
// the scene's game.
inline void SetGameCursor(CBaseGame& game, int index) {
  game.cursor_index = index;
  if (g_CurrentGame) g_CurrentGame->cursor_index = index;
  g_CursorSet.SetCursor(index);
}

// Whether the field point lies on a pixel of the picture (alpha 0.1 or
// more) when the picture's hot spot stands at the field place.
inline bool OnPicture(const engQuadSprite* picture, const engVector& place,
                      const engVector& point) {
  if (!picture) return false;
  return SpriteAlphaHitTest(picture, point - place + engVector(picture->hotX, picture->hotY), 0.0f,
                            0.1f, false, true, true);
}

// The element of the index; null for -1 or an index past the list.
inline TSpriteStates* ElementOf(std::vector<TSpriteStates>& elements, int index) {
  return index >= 0 && static_cast<size_t>(index) < elements.size()
             ? &elements[static_cast<size_t>(index)]
             : nullptr;
}

// Logs the game's refusal of the description at the path, naming the
// element when there is one (-1: none); false, for the load to return.
inline bool RefuseDescription(const char* game, const char* path, const char* what,
                              int element = -1) {
  if (!g_Engine) return false;
  if (element >= 0)
    g_Engine->System_LogRefusal("%s description %s refused: element %d %s", game, path, element,
                                what);
  else
    g_Engine->System_LogRefusal("%s description %s refused: %s", game, path, what);
  return false;
}
