// For the games that drag a piece with the pointer held on it: the system
// pointer put back onto the piece each frame (the player's wish is then the
// motion since), the hidden cursor while it is held, and the opaque-pixel
// test of a field point on an element's picture.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/Vector.h"
#include "games/CurrentGame.h"
#include "games/TemplateMiniGame.h"
#include "gui/CursorSet.h"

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
