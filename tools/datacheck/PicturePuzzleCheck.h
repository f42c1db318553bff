// The rules of the picture and line games' descriptions: the jigsaw's own
// "Puzzle" file (its pictures, and its region maps cut as the engine cuts), the
// tile puzzles' pictures and grids, and the star chart's chains.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PuzzleCheck.h"

struct TWordsDesc;

// Whether the game type code is the jigsaw, whose record's path is its own
// "Puzzle" description.
bool IsJigsawType(int gameType);
// Whether it is one of the tile puzzles or the star chart (template
// descriptions).
bool IsPicturePuzzleType(int gameType);

// A data file's bytes; empty when it is missing.
using TFileReader = std::function<std::vector<uint8_t>(const std::string& name)>;

// Whether a name is declared.
using TNameCheck = std::function<bool(const std::string& name)>;

// Reads the jigsaw description at path and checks its files through read;
// particleDeclared tells the location's particle systems (left out when
// empty). out.read is false when the description is missing or not read
// whole.
TPuzzleCheck CheckJigsawDescription(const std::string& path, const TFileReader& read,
                                    const TNameCheck& particleDeclared = {});

// Adds the broken rules of the tile puzzles and the star chart to out, and
// the tile pictures to out.pictures; pictures gives the tile pictures'
// sizes (that rule is left out without it).
void CheckPicturePuzzle(const TWordsDesc& desc, int gameType, const TPictureLookup& pictures,
                        TPuzzleCheck& out);
