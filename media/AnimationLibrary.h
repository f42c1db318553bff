// The library of named frame animations: the auto-play list that the
// scene's back screen draws every frame.
#pragma once

#include <vector>

class engFrameAnimation;

// An animation that plays by itself at a fixed place of the scene.
struct TAutoPlayEntry {
  engFrameAnimation* animation = nullptr;  // not owned
  float x = 0.0f, y = 0.0f, rotation = 0.0f;
};

class CAnimationLibrary {
 public:
  // Draws every auto-play animation at its own place and rotation, scale 1.
  void RenderAutoPlay();

  std::vector<TAutoPlayEntry> autoPlay;
};

extern CAnimationLibrary g_AnimationLibrary;
