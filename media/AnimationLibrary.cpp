#include "media/AnimationLibrary.h"

#include "engine/FrameAnimation.h"

CAnimationLibrary g_AnimationLibrary;

void CAnimationLibrary::RenderAutoPlay() {
  for (const TAutoPlayEntry& entry : autoPlay) {
    if (entry.animation)
      entry.animation->RenderTransformed(entry.x, entry.y, entry.rotation, 1.0f, 1.0f);
  }
}
