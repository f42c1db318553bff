/*
 * Defines the shared emitter id, which starts with no effect running.
 */
#include "games/FalseClickEffect.h"

int g_FalseClickEmitter = -1;
