/*
 * Holds the one engine pointer, null until start-up code sets it.
 */
#include "engine/EngineGlobal.h"

Engine_Impl* g_Engine = nullptr;
