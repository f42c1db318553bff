// The logical screen size chosen at start-up (1024 x 768, or 1280 x 800 wide),
// read by everything that draws over the whole screen.
#pragma once

extern int g_ScreenWidth;
extern int g_ScreenHeight;
