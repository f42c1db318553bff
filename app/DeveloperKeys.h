// Developer mode's part of each frame: the FPS text and the developer keys,
// each acting once per press (the latch holds every key until all are up).
#pragma once

// Nothing without "cheats_on"; clears the one-frame key flags, and while the
// data comes from a pack does nothing more.
void UpdateDeveloperKeys();
