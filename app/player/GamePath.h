// The game's per-user data folder: the user's data folder, then the game
// parameters' publisher, company and game_tech_name as nested folders.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The data folder once GetGamePath has built it; empty before.
extern std::u16string g_GamePath;

// A folder name from data that stays one level below its parent: not empty,
// no '/' or '\\', no zero byte, not "." or "..".
bool IsPlainFolderName(std::string_view name);

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; empty
// when neither is known.
std::filesystem::path GetUserDataRoot();

// publisher, company and game_tech_name of the game parameters, in that
// order, leaving out the empty ones and those that are not plain names.
std::vector<std::string> GetGameFolderNames();

// The data folder (UTF-16), created with its parents on the first call and
// cached; empty, and not cached, when the user's data folder or the system
// version (uname) is unknown. Writes its debug lines (user name from the
// password database, system version) while the debug log is on.
[[nodiscard]] std::u16string GetGamePath();
