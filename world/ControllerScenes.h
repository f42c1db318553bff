// A game's scene read into a record without creating anything: from its
// scene file, or from the text the current profile saved for it.
#pragma once

#include <string>

#include "xml/HOScene.h"

struct TGame;
struct TProgress;

// The record's scene file (its full path, else its path).
[[nodiscard]] bool LoadGameSceneFile(const TGame& game, THOScene& scene);
// The text saved for the game in the current sub-location; a text there that
// does not read falls back to the second copy.
[[nodiscard]] bool LoadSavedScene(const TGame& game, THOScene& scene);
[[nodiscard]] bool LoadSavedSceneSecond(const TGame& game, THOScene& scene);
// The second state text of a game played in a mini-game window.
[[nodiscard]] bool FindSecondSavedSceneText(const TProgress& progress, int subLocation,
                                            int gameNumber, std::string& out);
