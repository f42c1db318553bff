// The rules of the puzzles whose pieces travel: the bar gate's bars against
// its combination, the card pairs' pairs, the garden door's kinds, beds and
// counts, and the maze's board, ball and switches. Each broken rule names
// the description's element and says what is wrong.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TWordsDesc;

// Whether the game type code is one of these puzzles.
bool IsMovingPuzzleType(int gameType);

// The rules of the game type that the read description breaks.
std::vector<std::pair<std::string, std::string>> CheckMovingPuzzle(const TWordsDesc& desc,
                                                                   int gameType);
