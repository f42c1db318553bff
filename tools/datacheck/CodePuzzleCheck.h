// The rules of the combination puzzles' descriptions (the keys code, the
// locker pins, the gears and the flower painting): the faults a description read through the
// template load gives these games.
#pragma once

#include "PuzzleCheck.h"

struct TWordsDesc;

// Whether the game type code is one of the combination puzzles.
bool IsCodePuzzleType(int gameType);

// Adds the broken rules of the game type to out.
void CheckCodePuzzle(const TWordsDesc& desc, int gameType, TPuzzleCheck& out);
