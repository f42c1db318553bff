// Deletes a folder with everything in it, read-only entries included.
#pragma once

#include <string>

// Symbolic links met on the way are removed themselves, never followed; a
// path that is itself a link or no folder is left alone.
void DeleteFolderTree(const std::string& path);
