// Maps a data file name taken from code or data onto a path below the data
// root (the working folder). Stands in until the shared resolver lands.
#pragma once

#include <string>
#include <string_view>

// Accepts '\' or '/' as separators; refuses empty, absolute and drive names
// and any ".." component. out gets the relative path with '/' separators.
bool ResolveDataPath(std::string_view name, std::string& out);
