// The hidden-object game's false-click penalty effect, which the in-game
// controller advances every frame.
#pragma once

#include "engine/Vector.h"

// Emitter id of the running penalty effect; -1 while none.
extern int g_FalseClickEmitter;
// Where the penalty effect is drawn: the difficulty's effect offset.
extern engVector g_FalseClickFxPos;
