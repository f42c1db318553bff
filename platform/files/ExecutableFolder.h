// Folder of the running program, where its run-time modules sit. Data names
// resolve below the data root instead (DataRoot.h).
#pragma once

#include <string>

// The folder with a trailing '/', or "./" when the system cannot tell.
std::string ExecutableFolder();
