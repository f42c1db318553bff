// Maps a data file name taken from code or data onto a path below the data
// root, through the shared resolver: either separator, any letter case.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The folder description files are looked up in; empty (the default) means
// the current working folder. Set it at start-up, before the first read.
void SetDataRoot(const std::filesystem::path& root);
std::filesystem::path DataRoot();

// Refuses empty, absolute and drive names and any ".." component. Otherwise
// out gets the file the name stands for below the data root: the real file
// when one matches ignoring letter case, else the name as given under the
// root (which then does not exist on disk).
bool ResolveDataPath(std::string_view name, std::string& out);
