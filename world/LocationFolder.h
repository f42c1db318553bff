// Reading a location folder ("data/Maps/<name>/"): its description, the
// prompts of the current player, its object descriptions and texts; the
// editor's single-game load and the editor's creation of a new location.
#pragma once

#include "xml/DescriptionFile.h"
#include "xml/Location.h"

inline constexpr int kLocationFolderCreate = 2;
inline constexpr int kLocationFolderLoad = 3;

// Mode 3 with subText "-1" reads the whole location into target (false
// without one); with the number of an existing sub-location it loads that
// sub-location's game `game` into the editor. Mode 2 creates the folders of
// location `name` and sub-location subText and saves the world's objects as
// its game `game`; the name must be letters, digits, '_' or '-' and subText
// decimal digits, else nothing is created. False when the scene is not
// written, the game is missing, or the loader is asked to stop.
[[nodiscard]] bool LoadLocationFolder(int mode, const char* name, const char* subText, int game,
                                      TLocation* target, const VfsFileReader& vfs = kModuleVfs);
