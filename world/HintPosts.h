// What world objects post for the hint and tutorial steps: the type of the
// object whose state last advanced and the first notebook write of a level.
#pragma once

#include <string>

extern std::string g_LastIteratedObjectType;
extern bool g_NotebookFirstWrite;
