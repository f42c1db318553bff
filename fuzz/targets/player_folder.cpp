// Player folders as the game finds them at start-up: the input is a folder
// tree (support/FuzzArchive.h) unpacked as the Profiles folder, so folders,
// .prf, .save and options.cfg come with any names, invalid UTF-8 among them.
// The profile manager starts on it through the real file system module; the
// current player's game is read and saved; then a second start reads it all
// again. Checked: start-up writes only options.cfg, damaged files kept
// beside themselves and files in the folders of the players it holds; the
// save writes only in the player's own folder; the second start writes
// nothing and reads every player and the saved game as they were written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/player/GamePath.h"
#include "app/player/PrfFile.h"
#include "app/player/ProfileFolder.h"
#include "app/player/ProfileManager.h"
#include "app/player/ProfileNotice.h"
#include "app/player/SaveFile.h"
#include "platform/modules/VfsModule.h"
#include "support/FuzzArchive.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"
#include "xml/GameParams.h"

namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;

Tree ReadTree() {
  Tree tree;
  for (FuzzArchiveEntry& file : ReadFolderTree(GetProfilesFolder()))
    tree[file.path] = std::move(file.bytes);
  return tree;
}

// Paths added, removed or changed from a to b.
std::vector<std::string> Changed(const Tree& a, const Tree& b) {
  std::vector<std::string> changed;
  for (const auto& [path, bytes] : a)
    if (auto it = b.find(path); it == b.end() || it->second != bytes) changed.push_back(path);
  for (const auto& [path, bytes] : b)
    if (!a.count(path)) changed.push_back(path);
  return changed;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "player_folder: %s: %s\n", what, detail.c_str());
  std::abort();
}

bool InFolder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

// A change start-up may make: options.cfg, a stale temporary removed, a
// damaged file moved beside itself ("<file>.damaged-<n>" holding its bytes),
// or a file in the folder of a player it holds.
bool StartupMayChange(const std::string& path, const Tree& before, const Tree& after) {
  if (path.rfind("options.cfg", 0) == 0 || FileName(path).rfind(".safewrite-", 0) == 0) return true;
  for (const auto& [name, profile] : g_ProfileManager.GetProfiles())
    if (InFolder(path, ProfileNameToUtf8(name))) return true;
  if (auto kept = before.find(path); kept != before.end() && !after.count(path)) {
    for (const auto& [copy, bytes] : after)
      if (copy.rfind(path + ".damaged-", 0) == 0 && bytes == kept->second && !before.count(copy))
        return true;
  }
  const size_t mark = path.rfind(".damaged-");
  return mark != std::string::npos && before.count(path.substr(0, mark)) &&
         !after.count(path.substr(0, mark));
}

std::vector<uint8_t> PrfOf(const TProfile& profile) {
  std::vector<uint8_t> bytes;
  if (!EncodePrf(profile, bytes)) bytes.clear();
  return bytes;
}

// The player a .prf's bytes hold, written again; empty when they do not read.
std::vector<uint8_t> ReadAsPrf(const std::string& bytes) {
  TProfile profile;
  std::string error;
  if (!DecodePrf(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), profile,
                 error))
    return {};
  return PrfOf(profile);
}

std::string ReadBytes(const fs::path& path) {
  const Tree tree = ReadTree();
  const auto it = tree.find(path.lexically_relative(GetProfilesFolder()).string());
  return it == tree.end() ? std::string("<missing>") : it->second;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  setenv("XDG_DATA_HOME", (FuzzFolder() / "share").c_str(), 1);
  setenv("HOME", (FuzzFolder() / "home").c_str(), 1);
  g_GameParams.publisher = "Fuzz";
  g_GameParams.game_tech_name = "player_folder";
  g_GameParams.default_player_name = "Player";
  // The ranks come from the bundled data.
  if (!LoadVfsModule(ENGINE_VFS_MODULE_PATH, ENGINE_BUILD_DIR)) {
    std::fprintf(stderr, "player_folder: no file system module\n");
    std::abort();
  }
  if (GetProfilesFolder().empty()) Fail("no Profiles folder", FuzzFolder().string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path profiles = GetProfilesFolder();
  std::error_code error;
  fs::remove_all(profiles, error);
  fs::create_directories(profiles, error);
  UnpackFuzzArchive(ReadFuzzArchive(std::span<const uint8_t>(data, size)), profiles, 2);

  const Tree before = ReadTree();
  g_ProfileManager.Clear();
  ResetPlayerNotices();
  g_ProfileManager.Startup();
  const Tree started = ReadTree();
  for (const std::string& path : Changed(before, started)) {
    if (!StartupMayChange(path, before, started))
      Fail("start-up changed a file it does not own", path);
    // A player's own .prf that reads whole is rewritten saying what it said
    // (a short one is completed from the options a new player would get).
    const fs::path file(path);
    if (file.filename().string() != file.parent_path().string() + ".prf") continue;
    const auto was = before.find(path);
    const auto now = started.find(path);
    if (was == before.end() || now == started.end()) continue;
    const std::vector<uint8_t> read = ReadAsPrf(was->second);
    if (!read.empty() && read.size() == was->second.size() && ReadAsPrf(now->second) != read)
      Fail("start-up changed a player", path);
  }

  // The game reads the current player's progress and saves it.
  TProfile* current = g_ProfileManager.GetCurrentProfile();
  if (!current) return 0;
  const std::u16string name = current->name;
  static_cast<void>(current->LoadSave());  // a missing or refused file leaves the progress
  if (current->progress.location_name.empty()) current->progress.location_name = "village";
  current->progress.money += 1;
  const bool saved = current->SaveOrLoad(false);
  const Tree afterSave = ReadTree();
  for (const std::string& path : Changed(started, afterSave))
    if (!InFolder(path, ProfileNameToUtf8(name))) Fail("the save wrote outside its folder", path);

  // What is on disk as the game wrote it.
  std::map<std::u16string, std::vector<uint8_t>> written;
  for (const auto& [key, profile] : g_ProfileManager.GetProfiles()) {
    const std::vector<uint8_t> bytes = PrfOf(profile);
    const std::string file = ReadBytes(profile.GetPrfPath());
    if (!bytes.empty() && file == std::string(bytes.begin(), bytes.end())) written[key] = bytes;
  }
  const std::string save = saved ? ReadBytes(current->GetSavePath()) : std::string();

  g_ProfileManager.Clear();
  ResetPlayerNotices();
  g_ProfileManager.Startup();
  for (const std::string& path : Changed(afterSave, ReadTree()))
    Fail("the second start changed a file", path);
  for (const auto& [key, bytes] : written) {
    const auto& all = g_ProfileManager.GetProfiles();
    const auto it = all.find(key);
    if (it == all.end()) Fail("a written player was not read again", ProfileNameToUtf8(key));
    if (PrfOf(it->second) != bytes)
      Fail("a player read other than written", ProfileNameToUtf8(key));
  }
  if (saved && written.count(name)) {
    const auto& all = g_ProfileManager.GetProfiles();
    const auto it = all.find(name);
    if (it == all.end()) Fail("the saving player is gone", ProfileNameToUtf8(name));
    TProfile again = it->second;
    again.progress = TProgress{};
    if (!again.LoadSave()) Fail("the saved game was not read again", ProfileNameToUtf8(name));
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!EncodeSave(again.progress, bytes, reason) ||
        std::string(bytes.begin(), bytes.end()) != save)
      Fail("the saved game read other than written", ProfileNameToUtf8(name));
  }
  g_ProfileManager.Clear();
  return 0;
}
