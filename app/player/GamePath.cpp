/*
 * Works out where the game keeps a user's data and creates the folders. GetGamePath asks
 * GetUserDataRoot for the base, appends the names GetGameFolderNames lets through, and caches the
 * result in g_GamePath for later calls. The names come from g_GameParams, so the parameters must
 * be loaded before the first call; later changes to them do not move a cached path.
 */
#include "app/player/GamePath.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/player/DebugLog.h"
#include "engine/TextConvert.h"
#include "engine/WideFormat.h"
#include "xml/GameParams.h"

std::u16string g_GamePath;

namespace {

std::u16string Wide(std::string_view text) {
  std::u16string wide;
  Utf8ToWide(text, wide);
  return wide;
}

// The user's login name from the password database; empty when unknown.
std::string UserName() {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested. The
  // strings of the entry live in the local buffer, hence the copy into the returned string.
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found) return {};
  return found->pw_name ? found->pw_name : "";
}

}  // namespace

bool IsPlainFolderName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 is given explicitly because a view built from the bare literal would stop at its
  // zero byte and leave that byte out of the search.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::filesystem::path GetUserDataRoot() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    // A relative value would make the data folder depend on the working folder, so it is passed
    // over and HOME is tried next.
    std::filesystem::path root(data);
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
    // A rejected name drops its level instead of failing: "Pub", "" and "Game" give Pub/Game below
    // the root.
    if (IsPlainFolderName(*name)) names.push_back(*name);
  }
  return names;
}

std::u16string GetGamePath() {
  if (!g_GamePath.empty()) return g_GamePath;
  WriteDebugLogLine(u"Start GetGamePath Func");
  utsname system{};
  if (uname(&system) != 0) return {};
  // The user name and release number are looked up just for the log, so this work is skipped while
  // logging is off.
  if (g_DebugLogEnabled) {
    int major = 0, minor = 0;
    std::sscanf(system.release, "%d.%d", &major, &minor);
    const std::u16string user = Wide(UserName());
    WriteDebugLogLine(FormatWideText(u"GetUserName(buffer,&size);: %ls", user.c_str()));
    WriteDebugLogLine(FormatWideText(u"osvi.dwMinorVersion: %d", minor));
    WriteDebugLogLine(FormatWideText(u"osvi.dwMajorVersion: %d", major));
  }
  std::filesystem::path folder = GetUserDataRoot();
  if (folder.empty()) return {};
  std::error_code error;  // a folder that cannot be made shows when it is used
  std::filesystem::create_directories(folder, error);
  // Parents come first: folder grows by one name per round, and create_directory makes a single
  // level, for which the parent must exist.
  for (const std::string& name : GetGameFolderNames()) {
    folder /= name;
    std::filesystem::create_directory(folder, error);
  }
  const std::u16string path = Wide(folder.string());
  const std::string& gameName =
      g_GameParams.game_tech_name.empty() ? g_GameParams.game_name : g_GameParams.game_tech_name;
  WriteDebugLogLine(FormatWideText(u"Path Profile: %ls", path.c_str()));
  WriteDebugLogLine(FormatWideText(u"Profile Name: %ls", Wide(gameName).c_str()));
  WriteDebugLogLine(u"End GetGamePath Func");
  // Assigned last, so the early returns above leave the cache empty and the next call tries again.
  g_GamePath = path;
  return g_GamePath;
}
