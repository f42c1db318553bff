// The rules of the puzzles whose pieces slide along tracks: the lift, the
// stones on lines, the board piece, the sliding shield and the height
// control. Some rules read the pixels of the pictures a piece starts on.
#pragma once

#include "PicturePixels.h"
#include "PuzzleCheck.h"

struct TWordsDesc;

// Whether the game type code is one of these puzzles.
bool IsSliderPuzzleType(int gameType);

// Adds the broken rules of the game type to out; rules on pixels are left
// out without a lookup.
void CheckSliderPuzzle(const TWordsDesc& desc, int gameType, const TPictureLookup& pictures,
                       TPuzzleCheck& out);
