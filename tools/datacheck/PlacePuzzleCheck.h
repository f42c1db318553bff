// The rules of the puzzles whose pieces change places: the moving pieces'
// pegs, grooves and targets, the open-lock keys' keyholes, key sets and
// opening animation, the swap neighbours' identities, pairs and bend
// vectors, and the place-exchange games' targets against their start
// places. Each broken rule names the description's element.
#pragma once

#include "PuzzleCheck.h"

struct TWordsDesc;

// Whether the game type code is one of these puzzles.
bool IsPlacePuzzleType(int gameType);

// Whether the game reads fire_anim as a named frame animation rather than a
// particle effect.
bool ReadsFireAnimAsAnimation(int gameType);

// The rules of the game type that the read description breaks, and the
// pictures the game places by their corner, added to out; nothing for other
// types.
void CheckPlacePuzzle(const TWordsDesc& desc, int gameType, TPuzzleCheck& out);
