// The current location's background music: its track list, pushed in by the
// location load (emptied by the main menu), and the random pick of the next
// track, which avoids the track picked last.
#pragma once

#include <string>
#include <vector>

// Replaces the track list; the location load may call it on its thread.
void SetLocationMusicTracks(std::vector<std::string> tracks);

// The name picked last; emptied when the controller leaves a location.
// Main thread (the sound manager's update).
extern std::string g_LastMusicTrack;

// Empties out; false for an empty list or when no track differs from the
// last pick (a list of one track always offers it). Otherwise puts a random
// candidate into out, remembers it and gives true.
[[nodiscard]] bool PickNextMusicTrack(std::string& out);
