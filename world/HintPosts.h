// What world objects post for the hint and tutorial steps: the type of the
// object whose state last advanced and the first notebook write of a level.
#pragma once

#include <cstddef>
#include <string>

extern std::string g_LastIteratedObjectType;
extern bool g_NotebookFirstWrite;
// The number of the profile's notepad pages when the level started; the
// level start sets it. A write that finds no more pages is the level's first.
extern std::size_t g_LevelStartNotepadPageCount;
