// The start-up splash picture: a 128x128 PNG held in the program.
#pragma once

extern const unsigned char kSplashImage[];
extern const unsigned kSplashImageSize;
