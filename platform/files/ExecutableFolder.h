// Folder of the running program, the base of its relative data paths.
#pragma once

#include <string>

// The folder with a trailing '/', or "./" when the system cannot tell.
std::string ExecutableFolder();
