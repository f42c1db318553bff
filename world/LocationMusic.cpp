/*
 * Picks the next track of the current location at random and remembers it, so that the next pick
 * can leave it out.
 */
#include "world/LocationMusic.h"

#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "world/ControllerState.h"

std::string g_LastMusicTrack;

bool PickNextMusicTrack(std::string& out) {
  out.clear();
  const std::vector<std::string>& tracks = g_CurrentLocation.MusicArray;
  if (tracks.empty()) return false;
  std::vector<const std::string*> candidates;
  // After B, a list of A, B and C leaves A and C, so the index is drawn from 0 to 1. A lone track
  // stays a candidate and repeats.
  for (const std::string& track : tracks)
    if (tracks.size() == 1 || track != g_LastMusicTrack) candidates.push_back(&track);
  if (candidates.empty()) return false;
  const int last = static_cast<int>(candidates.size()) - 1;
  out = *candidates[static_cast<size_t>(g_Engine->Random_IntInRange(0, last))];
  g_LastMusicTrack = out;
  return true;
}
