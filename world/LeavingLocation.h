// Set while the in-game controller leaves a location; animation sets whose
// last user goes meanwhile are freed at once. Main thread only.
#pragma once

extern bool g_LeavingScene;
