// A quad sprite that steps through equally sized frames laid side by side in
// its texture (wrapping onto following rows), forward or reverse, once or
// looping, straight or ping-pong, with a random pause between runs.
#pragma once

#include "engine/QuadSprite.h"

// Mode bits of a frame animation.
enum : int { ANIM_REVERSE = 1, ANIM_PINGPONG = 2, ANIM_LOOP = 4 };

class engFrameAnimation : public engQuadSprite {
 public:
  engFrameAnimation(const engTextureHandle& texture, int frames, float fps, float x, float y,
                    float w, float h);

  // Starts from the first frame of the direction the mode gives.
  void Play();
  // Advances by the frame delta in seconds.
  void Update(float delta);
  void SetMode(int mode, bool restart);
  // Any index; it wraps into 0 .. frame count - 1.
  void SetFrame(int frame);
  // Shows only the top-left part of the current frame (texels); the drawn
  // size stays the sprite's.
  void SetFramePart(float visibleWidth, float visibleHeight);
  // Stores the range and draws the remaining pause from it.
  void SetPauseRange(float minimum, float maximum);

  // Read, and partly written, by the animation library.
  float remainingPause = 0.0f;
  float pauseMin = 0.0f, pauseMax = 0.0f;
  int imageWidth = 0;  // limit of a row of frames
  bool playing = false;
  bool loopCompleted = false;  // the last update's frame step landed on frame 0
  float frameTime = 0.0f;
  float sinceLastFrame = -1.0f;  // -1 exactly: started, no update yet
  int mode = ANIM_LOOP;
  int step = 1;
  int frameCount = 0;
  int currentFrame = 0;

 private:
  void SelectFrame(int frame, bool part, float visibleWidth, float visibleHeight);
  // One frame on in the mode's direction, turning or stopping at the ends.
  void StepFrame();
  void Stop();
};
