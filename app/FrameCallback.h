// The engine's frame callback: advances the whole program by one frame in a
// fixed order. While a scene loads only the loading step runs.
#pragma once

// Always false: the program ends through a quit request, never through it.
bool FrameFunc();
// This frame's character and key to the GUI while the scene is ready.
// Always false.
bool ForwardKeysToGui();
