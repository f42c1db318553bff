// What the match-3 folder adds to the program, registered once at start-up:
// its tile objects in the scene fields and the board of game type 14.
#pragma once

void RegisterMatch3();
