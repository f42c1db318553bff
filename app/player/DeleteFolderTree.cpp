/*
 * Removes a folder depth first: a folder's entries go before the folder itself. The public
 * function checks that the path is a real folder, then hands it to the recursive helper. Errors
 * are swallowed, so whatever could not be removed simply stays.
 */
#include "app/player/DeleteFolderTree.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

void RemoveTree(const fs::path& folder) {
  std::error_code error;
  // Entries of a folder without write permission cannot be removed.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
  // The listing is completed before anything is deleted, because whether a directory iterator
  // notices removals made during the walk is unspecified.
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(*it);
  for (const fs::directory_entry& entry : entries) {
    // symlink_status describes the link and not its target, so a link to a folder takes the remove
    // branch and its target keeps its contents.
    const fs::file_status status = entry.symlink_status(error);
    if (!error && fs::is_directory(status))
      RemoveTree(entry.path());
    else
      fs::remove(entry.path(), error);
  }
  fs::remove(folder, error);
}

}  // namespace

void DeleteFolderTree(const std::string& path) {
  if (path.empty()) return;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::is_directory(status)) return;
  RemoveTree(path);
}
