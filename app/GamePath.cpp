/*
 * Works out the folder for the player's data: a root from the environment, then one level for each
 * usable name in the game parameters. GetGamePath creates the folders once and caches the path, so
 * later changes of either have no effect on it.
 */
#include "app/GamePath.h"

#include <cstdlib>

#include "engine/TextConvert.h"
#include "xml/GameParams.h"

std::u16string g_GamePath;

bool IsPlainFolderName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 keeps the NUL in the set; without it the literal would end there.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::filesystem::path GetUserDataRoot() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    std::filesystem::path root(data);
    // A relative value is passed over and HOME is tried next.
    if (root.is_absolute()) return root;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    std::filesystem::path root(home);
    if (root.is_absolute()) return root / ".local" / "share";
  }
  return {};
}

std::vector<std::string> GetGameFolderNames() {
  std::vector<std::string> names;
  for (const std::string* name :
       {&g_GameParams.publisher, &g_GameParams.company, &g_GameParams.game_tech_name}) {
    if (IsPlainFolderName(*name)) names.push_back(*name);
  }
  return names;
}

std::u16string GetGamePath() {
  if (!g_GamePath.empty()) return g_GamePath;
  std::filesystem::path folder = GetUserDataRoot();
  // Nothing is cached here, so the next call tries again.
  if (folder.empty()) return {};
  std::error_code error;  // a folder that cannot be made shows when it is used
  std::filesystem::create_directories(folder, error);
  for (const std::string& name : GetGameFolderNames()) {
    folder /= name;
    std::filesystem::create_directory(folder, error);
  }
  std::u16string path;
  Utf8ToWide(folder.string(), path);
  g_GamePath = path;
  return g_GamePath;
}
