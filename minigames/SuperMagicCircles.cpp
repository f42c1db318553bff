/*
 * Runs the magic circles' update first, so the cursor's hit test sees the elements as that update
 * left them.
 */
#include "minigames/SuperMagicCircles.h"

#include "engine/ScreenSize.h"
#include "games/GameType.h"

CSuperMagicCircles::CSuperMagicCircles() { game_type = GAME_SUPER_MAGIC_CIRCLES; }

void CSuperMagicCircles::Update(float dt) {
  CMagicCircles::Update(dt);
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  SetElementCursor(HitTestElement(pointer, nullptr));
}
