// A recording engine that also records lines and the boolean states set, for
// tests of what the view helpers and the back screen draw.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "RecordingEngine.h"

class ViewEngine : public RecordingEngine {
 public:
  struct Line {
    float x1, y1, x2, y2;
    uint32_t colour;
    float z;
  };
  void Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t colour, float z) override {
    lines.push_back({x1, y1, x2, y2, colour, z});
  }
  void System_SetStateBool(int state, bool value) override { states.push_back({state, value}); }

  std::vector<Line> lines;
  std::vector<std::pair<int, bool>> states;
};
