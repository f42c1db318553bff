// The program's one data root, set at start-up: the engine, the file system
// module and the description readers resolve every data name below it.
#pragma once

#include <filesystem>

#include "platform/files/DataFiles.h"

// Sets the root; a relative folder is taken from the working folder at the
// call. An empty path gives the default back: the working folder.
void SetDataRoot(const std::filesystem::path& root);

// The root in effect, an absolute folder.
std::filesystem::path DataRoot();

// The file service on the root in effect.
DataFiles ProgramDataFiles();
