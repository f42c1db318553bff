// The program's way to end: a quit request that ends the engine's frame loop
// after the current frame; shutdown then runs as after a closed window.
#pragma once

void RequestQuit();
