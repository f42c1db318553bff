// The hidden-object game's false-click penalty effect, which the in-game
// controller advances every frame.
#pragma once

// Emitter id of the running penalty effect; -1 while none.
extern int g_FalseClickEmitter;
