// The hint arrow that points from the screen's edge to a target outside it.
#pragma once

#include "engine/Vector.h"

// Where the arrow stands for a world target, kept inside the logical screen
// (LogicalScreenSize); false while the target counts as visible.
bool HintArrowPlace(const engVector& target, engVector* place);
// Draws g_HintArrowAnim at that place, turned toward the target.
void DrawOffscreenHintArrow(const engVector& target);

// The charged part of the hint gauge, 0 to 1: (charge - first) over
// (full - first); full when the two charge times are equal.
float HintGaugeFraction(float charge, float first, float full);
