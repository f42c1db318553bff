// The rules of the turning puzzles' descriptions (rotating discs, magic
// circles, super magic circles, turning segments and the lock gate): the
// faults a description read through the template load gives these games.
#pragma once

#include "PuzzleCheck.h"

struct TPuzzleDesc;
struct TWordsDesc;

// Whether the game type code is one of the turning puzzles.
bool IsDialPuzzleType(int gameType);

// Adds the broken rules of the game type to out, and the over-back picture
// the circles draw to its pictures.
void CheckDialPuzzle(const TPuzzleDesc& board, const TWordsDesc& desc, int gameType,
                     TPuzzleCheck& out);
