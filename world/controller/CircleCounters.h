// The time bar's arithmetic and the circle counters around match-3 boards:
// the circles description, the three lists of placed circles and the
// counter positions the boards ask for.
#pragma once

#include <vector>

#include "engine/Vector.h"
#include "xml/CirclesDesc.h"

class CBaseGame;

// One placed circle.
struct TCircleEntry {
  int anim = -1;  // animation library instance
  float x = 0.0f, y = 0.0f;
  int state = 1;  // 0 lit, 1 dark
  float timer = 0.0f;
  float alpha = 255.0f;
  bool active = true;
  bool free = false;
};

extern TCirclesDesc g_CirclesDesc;
// Lists 1 and 2 blink (Circles1_pos, Circles2_pos); list 3 holds the
// counter circles (Open_Pos).
extern std::vector<TCircleEntry> g_CircleSprites[3];

// The position of counter circle i plus counters_delta; false when i is
// outside the counter circles.
[[nodiscard]] bool GetCircleCounterPosition(int i, engVector& out);

// Fill of the time bar in percent, 0 to 100: 100 without a game, in relax
// mode or without a level time, else what is left of the level time.
float TimeBarPercent(const CBaseGame* game, bool relax);
// Rows cut from the top of a bar sprite of height h at that fill, less the
// extra cut; never negative.
float TimeBarCutRows(float percent, float h, float extraCut);
// Half the width over which new bubbles start around the bar's centre.
float TimeBarSpread(float percent, float w);
