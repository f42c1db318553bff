// Scene files of the per-user folder: the stand-alone mini-game host keeps
// its working copy of a scene there, never in the game's data.
#pragma once

#include <string>
#include <string_view>

class CWorldGame;

// The stand-alone mini-game host's working copy of its scene.
inline constexpr const char* kMiniGameSceneCopy = "game.xml";

// The path of a scene file of that plain name in the per-user folder; empty
// for a name that is not a plain file name.
std::string UserSceneFilePath(std::string_view fileName);
// SaveSceneFile and LoadSceneFile for a scene file of the per-user folder.
[[nodiscard]] bool SaveUserSceneFile(const char* fileName);
[[nodiscard]] bool LoadUserSceneFile(const char* fileName, CWorldGame* owner);
