/*
 * Maps a plain file name to a path in the game path's folder, where scenes are then saved or
 * loaded; an empty path means the name or folder was refused, and both callers stop there.
 */
#include "world/UserSceneFile.h"

#include <filesystem>

#include "app/player/GamePath.h"
#include "xml/HOScene.h"

std::string UserSceneFilePath(std::string_view fileName) {
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of("/\\") != std::string_view::npos)
    return {};
  const std::filesystem::path folder(GetGamePath());
  if (folder.empty()) return {};
  return (folder / fileName).string();
}

bool SaveUserSceneFile(const char* fileName) {
  if (!fileName) return false;
  const std::string path = UserSceneFilePath(fileName);
  if (path.empty()) return false;
  std::error_code error;
  // Passing an error code prevents a throw; the save below decides the result.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  return SaveSceneFileAtPath(path);
}

bool LoadUserSceneFile(const char* fileName, CWorldGame* owner) {
  if (!fileName) return false;
  const std::string path = UserSceneFilePath(fileName);
  return !path.empty() && LoadSceneFileAtPath(path, owner);
}
