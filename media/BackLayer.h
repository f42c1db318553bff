// The back layer of the current location scene: its background sprite, the
// overlay pieces over it and an attached wind effect, drawn with the camera's
// scroll offset, zoomed about the screen centre and faded with the scene.
#pragma once

#include <vector>

#include "engine/TextureHandle.h"

class engQuadSprite;
class CWindEffect;

class CBackLayer {
 public:
  // Takes the scene's sprites once the scene is ready. A null background or
  // second sprite always clears the one held, ready or not, so nothing of a
  // freed resource set stays drawn. The overlay pieces are copied when given.
  void Setup(engQuadSprite* background, engQuadSprite* secondSprite, int tag,
             const std::vector<engQuadSprite*>* overlayPieces);
  // Keeps the back texture referenced while the scene shows.
  void SetTexture(const engTextureHandle& texture);
  // Once a frame: advances the wind effect by the frame time.
  void Update();
  void ClearItems();
  // screenFixedOnly: draw only the second sprite, fixed to the screen.
  void Render(bool screenFixedOnly);

  engTextureHandle texture;
  engQuadSprite* background = nullptr;    // not owned
  engQuadSprite* secondSprite = nullptr;  // not owned
  int tag = 0;
  std::vector<engQuadSprite*> overlayPieces;  // not owned
  float zoom = 1.0f;                          // about the screen centre
  CWindEffect* windEffect = nullptr;          // owned by its creator
};
