// The engine's render, focus and device callbacks: the frame drawn in its
// fixed order of scene bands and interface with the dimming behind modal
// dialogs, the bars, the cursor with its style animation and trail, and the
// veil while the window has no focus; the pause and menu when the focus
// goes; the listeners told of a lost and a restored device.
#pragma once

#include <filesystem>
#include <string>

#include "world/SceneRequest.h"

// The cursor-style animation drawn at the mouse (-1: none), and the emitter
// of the trail that follows it.
extern int g_CursorAnimId;
extern int g_CursorTrailEmitter;

// False always.
bool RenderFunc();
// True always.
bool FocusLostFunc();
bool FocusGainFunc();
bool DeviceLostFunc();
bool GfxRestoreFunc();

// Creates the folder and a new file "<folder>/<number>.jpg" exclusively,
// starting at the number and taking the next free one when a name exists;
// the path made, empty when none could be (logged).
std::filesystem::path ReserveScreenshotFile(const std::filesystem::path& folder, unsigned number);
