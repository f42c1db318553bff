// What the match-3 folder adds to the program, registered once at start-up:
// its tile objects in the scene fields and the boards of game types 14 and 51.
#pragma once

void RegisterMatch3();
