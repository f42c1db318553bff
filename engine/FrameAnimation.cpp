#include "engine/FrameAnimation.h"

#include <cmath>

#include "engine/Engine_Impl.h"

engFrameAnimation::engFrameAnimation(const engTextureHandle& texture, int frames, float fps,
                                     float x, float y, float w, float h)
    : engQuadSprite(texture, x, y, w, h),
      imageWidth(s_Engine->Texture_GetWidth(&texture, true)),
      frameTime(1.0f / fps),
      frameCount(frames) {
  SetFrame(0);
}

void engFrameAnimation::Play() {
  sinceLastFrame = -1.0f;
  playing = true;
  if (mode & ANIM_REVERSE) {
    step = -1;
    SetFrame(frameCount - 1);
  } else {
    step = 1;
    SetFrame(0);
  }
}

void engFrameAnimation::SetMode(int newMode, bool restart) {
  mode = newMode;
  step = (mode & ANIM_REVERSE) ? -1 : 1;
  if (restart) SetFrame(step < 0 ? frameCount - 1 : 0);
}

void engFrameAnimation::SetPauseRange(float minimum, float maximum) {
  pauseMin = minimum;
  pauseMax = maximum;
  remainingPause = s_Engine->Random_FloatInRange(pauseMin, pauseMax);
}

void engFrameAnimation::SetFrame(int frame) { SelectFrame(frame, false, 0.0f, 0.0f); }

void engFrameAnimation::SetFramePart(float visibleWidth, float visibleHeight) {
  SelectFrame(currentFrame, true, visibleWidth, visibleHeight);
}

void engFrameAnimation::SelectFrame(int n, bool part, float visibleWidth, float visibleHeight) {
  const int w = static_cast<int>(width);
  if (w == 0) return;
  const int columns = imageWidth / w;
  if (static_cast<float>(imageWidth) < width) width = static_cast<float>(imageWidth);

  // Without frames there is nothing to wrap into.
  if (frameCount < 1) return;
  n %= frameCount;
  if (n < 0) n += frameCount;
  currentFrame = n;

  float s1 = texX + static_cast<float>(n) * width;
  float t1 = texY;
  if (s1 > static_cast<float>(imageWidth) - width) {
    // Past the right edge: the first row holds the frames that fitted from
    // the rectangle's corner, the following rows start at the left edge.
    if (columns == 0) return;
    n -= static_cast<int>(static_cast<float>(imageWidth) - texX) / static_cast<int>(width);
    s1 = static_cast<float>(n % columns) * width;
    t1 = texY + static_cast<float>(n / columns + 1) * height;
  }
  const float s2 = s1 + (part ? visibleWidth : width);
  const float t2 = t1 + (part ? visibleHeight : height);
  AssignCoords(s1 / texWidth, t1 / texHeight, s2 / texWidth, t2 / texHeight);
}

void engFrameAnimation::Stop() {
  playing = false;
  remainingPause = s_Engine->Random_FloatInRange(pauseMin, pauseMax);
}

void engFrameAnimation::Update(float delta) {
  if (!playing) return;
  remainingPause -= delta;
  if (remainingPause > 0.0f) return;
  loopCompleted = false;
  if (sinceLastFrame == -1.0f) {
    sinceLastFrame = 0.0f;
    remainingPause = s_Engine->Random_FloatInRange(pauseMin, pauseMax);
  } else {
    sinceLastFrame += delta;
  }
  // A frame time that is not positive would never be used up.
  if (!(frameTime > 0.0f) || !(sinceLastFrame >= frameTime)) return;
  // The frame step repeats after a few runs through the frames: when more
  // frames have passed than that, only the run that matters is stepped, so a
  // huge rate or delta costs no more than a few runs.
  const double passed = std::floor(static_cast<double>(sinceLastFrame) / frameTime);
  const double settle = 2.0 * frameCount + 2.0;
  if (passed > 2.0 * settle) {
    const double period = (mode & ANIM_PINGPONG) && frameCount > 1 ? 2.0 * (frameCount - 1)
                          : (mode & ANIM_LOOP) && frameCount > 1   ? frameCount
                                                                   : 1.0;
    // An endless time passed counts as no more than the settling runs.
    const bool finite = std::isfinite(passed);
    const double steps = settle + (finite ? std::fmod(passed - settle, period) : 0.0);
    sinceLastFrame = finite ? std::fmod(sinceLastFrame, frameTime) : 0.0f;
    for (int k = 0; k < static_cast<int>(steps); ++k) StepFrame();
    return;
  }
  while (sinceLastFrame >= frameTime) {
    sinceLastFrame -= frameTime;
    StepFrame();
  }
}

void engFrameAnimation::StepFrame() {
  const int next = currentFrame + step;
  if (next == frameCount) {
    if (mode == 0 || mode == 3) {
      Stop();
    } else if (mode == 2 || mode == 6 || mode == 7) {
      step = -step;
    }
  } else if (next < 0) {
    if (mode == 1 || mode == 2) {
      Stop();
    } else if (mode == 3 || mode == 6 || mode == 7) {
      step = -step;
    }
  }
  if (playing) {
    SetFrame(currentFrame + step);
    if (currentFrame == 0) loopCompleted = true;
  }
}
