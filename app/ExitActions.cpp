/*
 * Runs the two optional steps at program exit, each switched by a field of g_GameParams; a failure
 * is told on stderr and does not stop the other step.
 */
#include "app/ExitActions.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/player/DeleteFolderTree.h"
#include "app/player/GamePath.h"
#include "platform/files/DataRoot.h"
#include "platform/shell/PlatShellOpen.h"
#include "xml/GameParams.h"

namespace fs = std::filesystem;

bool OpenAdvertisementSite() {
  const std::string& site = g_GameParams.advertisement_site;
  if (site.empty()) return false;
  return platShellOpen(site, DataRoot());
}

bool DeleteGameDataFolder() {
  const std::vector<std::string> names = GetGameFolderNames();
  if (names.empty()) return false;  // never the user's data folder itself
  fs::path folder = GetUserDataRoot();
  if (folder.empty()) return false;
  // Each level is checked before going deeper, so the walk below the root never passes through a
  // link. Just the last folder is then deleted: with the names a, b and c that is a/b/c, while a/b
  // stays.
  for (const std::string& name : names) {
    folder /= name;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (error || !fs::is_directory(status)) return false;
  }
  DeleteFolderTree(folder.string());
  std::error_code error;
  // Success is judged by the folder being gone, without following a link.
  return !fs::exists(fs::symlink_status(folder, error));
}

void RunExitActions() {
  const std::string& site = g_GameParams.advertisement_site;
  // Without a page there is nothing to open and nothing to tell.
  if (!site.empty() && !OpenAdvertisementSite())
    std::fprintf(stderr, "Can't open the advertisement page: %s\n", site.c_str());
  if (g_GameParams.delete_profile && !DeleteGameDataFolder())
    std::fputs("The game's data folder was not deleted (missing, a link or not removable)\n",
               stderr);
}
