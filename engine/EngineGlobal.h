// The program's engine pointer, set once at start-up before anything else runs.
#pragma once

class Engine_Impl;

extern Engine_Impl* g_Engine;
