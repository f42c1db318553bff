// Graphics area of the engine object: device, batcher, textures, targets.
#pragma once

struct engGraphicsArea {
  int backBufferWidth = 800, backBufferHeight = 600;
};
