// The rules of the hidden-object variants' records and scenes: the lenses'
// sprites and parameters, the silhouettes listed, the pairs placed, the
// differences game's two fields, the all-to-inventory scene's objects and
// the revert game's waiting objects.
#pragma once

#include <string>
#include <vector>

struct TGame;
struct THOScene;
struct THidingObjectDesc;

// Whether the record's "finds" names items the game hands out (the revert
// game) rather than objects its scene places.
bool FindsAreHandedOut(const TGame& game);

// The sprites of Data/main.res the record's game draws.
std::vector<std::string> VariantMainSprites(const TGame& game);

// What is wrong with the record and its scene (descriptions matched by
// name, ignoring letter case); one message a fault.
std::vector<std::string> CheckVariantGame(const TGame& game, const THOScene& scene,
                                          const std::vector<THidingObjectDesc>& descs);
