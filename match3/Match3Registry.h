// What the match-3 folder adds to the program, registered once at start-up:
// its tile objects in the scene fields (and, as they land, its game types).
#pragma once

void RegisterMatch3();
