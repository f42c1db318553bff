// The turning puzzles' descriptions as datacheck reads them: the bas-relief,
// the rotating tiles, the clock, the door of dials and the door of beams.
#pragma once

#include "PuzzleCheck.h"

struct TWordsDesc;

// Whether the game type code is one of the turning puzzles.
bool IsTurningPuzzleType(int gameType);

// The names the description of a turning puzzle gives besides the common
// ones (the beams' sounds and accept effect) and the rules of its game that
// it breaks, added to out; nothing for other types.
void CheckTurningPuzzle(const TWordsDesc& desc, int gameType, TPuzzleCheck& out);
