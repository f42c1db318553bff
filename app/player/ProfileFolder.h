// The Profiles folder of the per-user data folder: one folder per player,
// the names that may become such folders, and the walk that collects the
// players' .prf files or deletes a player's folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

// Flags of ScanProfileFolder.
constexpr int SCAN_DELETE = 2;
constexpr int SCAN_COLLECT = 4;

// Folder name (UTF-16) to the path of the .prf file found in it.
using ProfileScanMap = std::map<std::u16string, std::filesystem::path>;

// "Profiles" in the data folder; empty while no per-user folder is known,
// and then nothing of the players is written.
std::filesystem::path GetProfilesFolder();

// A name that can be a profile's folder: not empty, no '/', '\' or zero, not
// "." or "..", none of the names the walk skips (".svn", "Thumbs.db",
// "options.cfg"), at most 250 UTF-8 bytes (so "<name>.save" is a valid file
// name). A UTF-16 name must also convert
// to UTF-8 and back unchanged (no unpaired surrogates).
bool IsPlainProfileName(std::u16string_view name);
bool IsPlainProfileFolderName(std::string_view utf8Name);

// The profile's name as UTF-8, as its folder and files are named.
std::string ProfileNameToUtf8(std::u16string_view name);

// The folder of a profile of that name; empty for a name that is not plain
// or while no Profiles folder is known.
std::filesystem::path GetProfileFolder(std::u16string_view name);

// True when path is a folder itself, not a link to one.
bool IsRealFolder(const std::filesystem::path& path);

// Makes folder with its parents; false, with the system's reason in reason,
// when it is no real folder afterwards.
[[nodiscard]] bool MakePlayerFolder(const std::filesystem::path& folder, std::string& reason);

// Walks a folder of the Profiles folder in name order. ".", ".." and ".svn"
// are skipped; "Thumbs.db" and "options.cfg" are never touched.
// SCAN_COLLECT enters the sub-folders of a walk without parentName, so one
// level deep, and sets collected[sub-folder name] to the file in it named
// exactly "<sub-folder name>.prf"; any other file ending in ".prf" is logged
// and left alone. Links in the walked folders are not entered.
// SCAN_DELETE (without SCAN_COLLECT) deletes everything below path and then
// path itself, which stays while a skipped file is inside. It acts only on a
// path strictly inside the Profiles folder, removes links themselves and
// never follows them.
void ScanProfileFolder(const std::filesystem::path& path, std::u16string_view parentName, int flags,
                       ProfileScanMap* collected = nullptr);
