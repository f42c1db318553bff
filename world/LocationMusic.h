// The current location's background music: the sound names of its tracks and
// the random pick of the next one, which avoids the track picked last.
#pragma once

#include <string>
#include <vector>

// Filled by the location load, emptied by the main menu. Read by the main
// thread's sound update, which does not run while a location loads.
extern std::vector<std::string> g_LocationMusicTracks;

// Empties out; false for an empty list. Otherwise puts a random track that
// differs from the last pick (any track when none differs) into out,
// remembers it and gives true.
[[nodiscard]] bool PickNextMusicTrack(std::string& out);
