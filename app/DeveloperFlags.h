// The developer mode chosen on the command line ("cheats_on"): FPS text,
// developer keys, control placement and the interface's position overlay.
#pragma once

// Set once at start-up, before any other thread runs.
extern bool g_CheatsOn;

// Developer keys (set by the frame function while g_CheatsOn holds and no
// pack is in use). Tab toggles the highlight of every object that can be
// clicked, is listed or is wanted for a combination.
extern bool g_DevHighlightObjects;
