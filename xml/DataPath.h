// Maps a data file name taken from code or data onto a path below the data
// root, through the program's file service: either separator, any letter case.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/DataRoot.h"

// Refuses empty, absolute and drive names and any ".." component. Otherwise
// out gets the file the name stands for below the data root: the real file
// when one matches ignoring letter case, else the name as given under the
// root (which then does not exist on disk).
[[nodiscard]] bool ResolveDataPath(std::string_view name, std::string& out);
