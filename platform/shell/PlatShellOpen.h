// Opens a web page or a document of the game's folder with the desktop's
// opener: "xdg-open" started through posix_spawnp with an argument vector,
// never through a shell. Usable before the engine starts and after it ends.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Takes http:// and https:// addresses as they are, and names of regular
// files inside gameFolder (relative names from it, links resolved); refuses
// anything else. True when the opener was started.
[[nodiscard]] bool platShellOpen(std::string_view target, const std::filesystem::path& gameFolder);

// Replaces the start of the opener (tests): the checked argument goes to the
// function, whose answer platShellOpen returns. An empty function restores
// the opener.
void platSetShellLauncher(std::function<bool(const std::string& argument)> launcher);

// Collects the openers that have ended, without waiting for the others.
void platReapShellChildren();
