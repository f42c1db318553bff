// The engine's textured sprite: a texel rectangle of a texture drawn as one
// quad around a hot spot, with flips, per-corner colour and depth, and an inset
// that keeps neighbouring atlas cells from bleeding into the edges.
#pragma once

#include "engine/Primitives.h"
#include "engine/TextureHandle.h"

class Engine_Impl;

class engQuadSprite {
 public:
  engQuadSprite(const engTextureHandle& texture, float x, float y, float w, float h);
  ~engQuadSprite();
  engQuadSprite(const engQuadSprite&) = delete;
  engQuadSprite& operator=(const engQuadSprite&) = delete;

  // Draws at (x, y) around the hot spot, unscaled and unrotated.
  void Render(float x, float y);
  // Rotated (radians) and scaled around the hot spot; vscale 0 means hscale.
  void RenderTransformed(float x, float y, float rotation, float hscale = 1.0f,
                         float vscale = 0.0f);

  // Takes the new texture and keeps the same texel rectangle.
  void SetTexture(const engTextureHandle& texture);
  // With adjustSize the width and height follow the new rectangle.
  void SetTextureRect(float x, float y, float w, float h, bool adjustSize = true);
  // Corner -1 means all four.
  void SetColor(uint32_t colour, int corner = -1);
  void SetZ(float z, int corner = -1);
  void SetFlip(bool flipX, bool flipY, bool flipHotSpot = false);

  // Corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left of the
  // unflipped sprite; the quad also holds the texture and the blend mode.
  engQuadPrim quad;
  float texX = 0.0f, texY = 0.0f;  // texture rectangle corner, texels
  float width = 0.0f, height = 0.0f;
  float texWidth = 1.0f, texHeight = 1.0f;  // turn texels into coordinates
  float hotX = 0.0f, hotY = 0.0f;
  bool flipX = false, flipY = false, flipHotSpot = false;
  bool insetOn = false;
  float inset = 0.0f;

 protected:
  // Corners 0..3 from texture coordinates, then the flips applied again.
  void AssignCoords(float s1, float t1, float s2, float t2);
  void RestoreFlips();
  void DrawCorners(const float (&xs)[4], const float (&ys)[4]);

  // One engine serves all sprites: the process engine, on which each sprite
  // holds one reference. Loader threads make sprites too, so making one only
  // reads the shared pointer.
  static Engine_Impl*& s_Engine;
};
