// The rules of the word search and the strange puzzle, whose record's path is
// a "TWordsDesc" description: the word search's grid holds a letter per cell
// and every listed word along one of the eight directions; the strange
// puzzle's pieces have their pictures and their targets on the board. The
// names the description gives are handed back for the caller to look up.
#pragma once

#include <string>

#include "ObjectPuzzleCheck.h"

struct TGame;

// Whether the game type code is the word search or the strange puzzle.
bool IsWordGameType(int gameType);

// Checks the record's description (its path) for its game; main and element
// name the record in the location file, locationScript is the location's
// own resource script (the word search's mask is looked up there).
TObjectPuzzleCheck CheckWordGame(const std::string& main, const std::string& element,
                                 const TGame& game, const std::string& locationScript);
