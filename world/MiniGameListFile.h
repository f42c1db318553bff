// The data set's list of stand-alone mini-game entries, read once at
// start-up into g_MiniGameList, and the entry a player's story has reached.
#pragma once

#include <string>

#include "xml/DescriptionFile.h"

class CLevelList;
class CMiniGameList;
struct TMiniGameEntry;

inline constexpr const char* kMiniGameListPath = "Data/Scripts/Game/MiniGames.xml";

// Replaces the list's entries with the file's "entry" children of the root
// "MiniGames", in file order. A missing file, another root or a number that
// does not read whole refuses the file: the list is left empty and the
// refusal logged.
[[nodiscard]] bool ReadMiniGameListFile(const char* path, CMiniGameList& list,
                                        const VfsFileReader& vfs = kModuleVfs);

// The last entry whose level the story has reached: the location's place in
// the level list plus one. Null for a location the list does not hold.
[[nodiscard]] TMiniGameEntry* LastReachedMiniGame(const std::string& location,
                                                  const CLevelList& levels, CMiniGameList& list);

// The location's place in the level list counted from 0; -1 when absent.
[[nodiscard]] int ReachedLevelIndex(const std::string& location, const CLevelList& levels);

// Answers TProfile::GetLastMiniGame from g_MiniGameList and g_LevelList.
void InstallLastMiniGameQuery();
