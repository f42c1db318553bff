// The files of the window games that stand beside the puzzle checks: the
// picture puzzle's "Puzzle" description, loaded as the game loads it, and
// the sprites a sub-game's window skin names.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ObjectPuzzleCheck.h"

struct TGame;
struct TSubGameBlock;

// Whether the game type code is the picture puzzle, whose path is its
// "Puzzle" description and whose top and inside views are scenes.
bool IsPictureBoardType(int gameType);

// The record's description through the game's own loader: read whole, a
// board that holds its pieces, the three piece looks named; the pictures,
// the sound and the flying pieces' effect it names are handed back.
void CheckPictureBoard(const std::string& main, const std::string& element, const TGame& game,
                       TObjectPuzzleCheck& out);

// Every sprite the skin names, as (member, sprite name); empty members are
// left out.
std::vector<std::pair<std::string, std::string>> WindowSkinSprites(const TSubGameBlock& skin);
