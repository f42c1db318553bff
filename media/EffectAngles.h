// Angle helpers of the sprite effects' arcs, in radians.
#pragma once

#include "engine/Vector.h"

// Brings a finite angle into [0, 2π]: 2π off while above, 2π on while
// negative. Infinities and NaN stay as they are.
void NormalizeAngle(float& angle);

// atan2(a.y, a.x) - atan2(b.y, b.x), plus 2π when that is negative.
float AngleBetweenVectors(const engVector& a, const engVector& b);
