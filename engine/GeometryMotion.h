// Frame-rate independent move-towards steps for animated values and points.
// Each is called once per frame and reads the frame delta from g_Engine; it
// returns true while still on the way and false once arrived, the value then
// equal to the target exactly.
#pragma once

#include "engine/Vector.h"

// Steps *value by speed units per second towards target; snaps within 1.0.
bool MoveTowardsValue(float* value, float target, float speed);

// Steps *value by speed units per second towards *target; snaps within 0.01
// before the step or within 1.0 after it.
bool MoveTowards(float* value, float* target, float speed);

// Steps *point towards *target by speed * 333 pixels per second; snaps within 1.0.
bool MovePointTowards(engVector* point, engVector* target, float speed);
