/*
 * Turns player names into paths below the Profiles folder and runs the one recursive walk that
 * serves both collecting .prf files and deleting a player's folder. A name has to pass
 * IsPlainProfileName before GetProfileFolder joins it to a path, so it stays a single path
 * component. ScanProfileFolder checks the starting path and hands it to Walk, which relies on that
 * check and stays below the start by not entering links. The Profiles path is not cached:
 * GetProfilesFolder asks GetGamePath on each call.
 */
#include "app/player/ProfileFolder.h"

#include <algorithm>
#include <vector>

#include "app/player/GamePath.h"
#include "app/player/ProfileLog.h"
#include "engine/TextConvert.h"

namespace fs = std::filesystem;

namespace {

bool IsWalkSkipped(std::string_view name) { return name == "." || name == ".." || name == ".svn"; }
bool IsNeverTouched(std::string_view name) { return name == "Thumbs.db" || name == "options.cfg"; }

// True when path lies strictly inside the Profiles folder through real
// folders only, so a walk from it stays there.
bool IsInsideProfiles(const fs::path& path) {
  const fs::path profiles = GetProfilesFolder();
  if (profiles.empty()) return false;
  // Both paths are normalised before they are compared, so "Profiles/Ann/../../x" becomes "../x"
  // and is refused in the loop. The Profiles folder itself gives "." and is refused here, so a
  // delete can't take all players at once.
  const fs::path relative = path.lexically_normal().lexically_relative(profiles.lexically_normal());
  if (relative.empty() || relative == ".") return false;
  fs::path at = profiles;
  const auto last = std::prev(relative.end());
  for (auto part = relative.begin(); part != relative.end(); ++part) {
    if (*part == ".." || *part == "." || part->empty()) return false;
    at /= *part;
    // Every folder on the way must be real; the last entry may be a link,
    // which is then removed itself.
    if (part != last && !IsRealFolder(at)) return false;
  }
  return true;
}

void Walk(const fs::path& path, std::u16string_view parentName, int flags,
          ProfileScanMap* collected) {
  std::error_code error;
  // The folder is listed in full before anything is removed, so deleting can't disturb the
  // iterator.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
    entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  const bool collect = (flags & SCAN_COLLECT) != 0;
  const bool remove = (flags & SCAN_DELETE) != 0 && !collect;  // collecting never deletes
  for (const fs::path& entry : entries) {
    const std::string name = entry.filename().string();
    if (IsWalkSkipped(name)) continue;
    std::error_code statusError;
    const fs::file_status status = fs::symlink_status(entry, statusError);
    if (statusError) continue;
    if (fs::is_symlink(status)) {
      if (remove) fs::remove(entry, statusError);
      continue;
    }
    if (fs::is_directory(status)) {
      // With SCAN_COLLECT alone the walk goes down only while parentName is empty; the child's
      // name then fills it, which ends the descent one level below the start.
      if ((parentName.empty() && collect) || (flags & SCAN_DELETE)) {
        std::u16string childName;
        Utf8ToWide(name, childName);
        Walk(entry, childName, flags, collected);
        if (remove) fs::remove(entry, statusError);
      }
      continue;
    }
    if (IsNeverTouched(name)) continue;
    if (collect) {
      // A file directly in the starting folder has no player folder to be filed under:
      // "Ann/Ann.prf" is collected as "Ann", a loose "Ann.prf" is passed over.
      if (parentName.empty() || !collected) continue;
      // Only the file named after its own folder is the player's: a copy
      // elsewhere (a backup folder, "<name> copy.prf") is never read, so it
      // can never be written over the player's own.
      if (name == path.filename().string() + ".prf") {
        (*collected)[std::u16string(parentName)] = entry;
      } else if (name.ends_with(".prf")) {
        LogProfileError("%s not read: a player's .prf is named after its folder", entry.c_str());
      }
    } else if (remove) {
      fs::remove(entry, statusError);
    }
  }
  // This removes only an empty folder. One that still holds "Thumbs.db" or ".svn" makes the call
  // fail, and the folder stays.
  if (remove) fs::remove(path, error);
}

}  // namespace

fs::path GetProfilesFolder() {
  const std::u16string game = GetGamePath();
  if (game.empty()) return {};
  std::string folder;
  WideToUtf8(game, folder);
  return fs::path(folder) / "Profiles";
}

bool IsPlainProfileFolderName(std::string_view name) {
  // "<name>.save" must still fit the 255 bytes of a file name.
  if (name.empty() || name.size() > 250 || IsWalkSkipped(name) || IsNeverTouched(name))
    return false;
  // The length 3 is given explicitly because the zero byte would otherwise end the literal and
  // drop out of the search.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsPlainProfileName(std::u16string_view name) {
  if (name.find(u'\0') != std::u16string_view::npos) return false;
  std::string utf8;
  WideToUtf8(name, utf8);
  std::u16string back;
  Utf8ToWide(utf8, back);
  // The round trip also guarantees that two different accepted names never share one UTF-8 folder
  // name.
  return back == name && IsPlainProfileFolderName(utf8);
}

std::string ProfileNameToUtf8(std::u16string_view name) {
  std::string utf8;
  WideToUtf8(name, utf8);
  return utf8;
}

fs::path GetProfileFolder(std::u16string_view name) {
  if (!IsPlainProfileName(name)) return {};
  const fs::path profiles = GetProfilesFolder();
  if (profiles.empty()) return {};
  return profiles / ProfileNameToUtf8(name);
}

bool IsRealFolder(const fs::path& path) {
  std::error_code error;
  // symlink_status does not follow a link, so a link to a folder has the type of a link and fails
  // here.
  return fs::is_directory(fs::symlink_status(path, error)) && !error;
}

bool MakePlayerFolder(const fs::path& folder, std::string& reason) {
  std::error_code error;
  fs::create_directories(folder, error);
  // The outcome is judged by what is there now, because create_directories also returns false for
  // a folder that already existed.
  if (IsRealFolder(folder)) return true;
  reason = error ? error.message() : std::string("a file or a link is in its place");
  return false;
}

void ScanProfileFolder(const fs::path& path, std::u16string_view parentName, int flags,
                       ProfileScanMap* collected) {
  if (path.empty()) return;
  std::error_code error;
  if ((flags & SCAN_DELETE) && !(flags & SCAN_COLLECT)) {
    if (!IsInsideProfiles(path)) return;
    // IsInsideProfiles lets the last component be a link; removing it here leaves the link's
    // target untouched.
    if (fs::is_symlink(fs::symlink_status(path, error))) {
      fs::remove(path, error);
      return;
    }
    if (!IsRealFolder(path)) return;
  } else if (!fs::is_directory(path, error)) {
    return;
  }
  Walk(path, parentName, flags, collected);
}
