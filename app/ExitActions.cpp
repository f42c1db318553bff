#include "app/ExitActions.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/DeleteFolderTree.h"
#include "app/GamePath.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "xml/GameParams.h"

namespace fs = std::filesystem;

bool OpenAdvertisementSite() {
  const std::string& site = g_GameParams.advertisement_site;
  if (site.empty() || !g_Engine) return false;
  return g_Engine->System_ShellOpen(site.c_str());
}

bool DeleteGameDataFolder() {
  const std::vector<std::string> names = GetGameFolderNames();
  if (names.empty()) return false;  // never the user's data folder itself
  fs::path folder = GetUserDataRoot();
  if (folder.empty()) return false;
  for (const std::string& name : names) {
    folder /= name;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (error || !fs::is_directory(status)) return false;
  }
  DeleteFolderTree(folder.string());
  std::error_code error;
  return !fs::exists(fs::symlink_status(folder, error));
}

void RunExitActions() {
  const std::string& site = g_GameParams.advertisement_site;
  // Without a page there is nothing to open and nothing to tell.
  if (!site.empty() && !OpenAdvertisementSite() && g_Engine)
    g_Engine->PostError("Can't open the advertisement page: %s", site.c_str());
  if (g_GameParams.delete_profile && !DeleteGameDataFolder() && g_Engine)
    g_Engine->PostError(
        "The game's data folder was not deleted (missing, a link or not removable)");
}
