/*
 * Picks background music at random from a shared track list without repeating the last pick. The
 * mutex covers the list only, not the remembered name.
 */
#include "media/LocationMusic.h"

#include <mutex>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

namespace {

std::mutex g_TracksLock;
std::vector<std::string> g_Tracks;

}  // namespace

std::string g_LastMusicTrack;

void SetLocationMusicTracks(std::vector<std::string> tracks) {
  std::lock_guard lock(g_TracksLock);
  g_Tracks = std::move(tracks);
}

bool PickNextMusicTrack(std::string& out) {
  out.clear();
  std::vector<std::string> candidates;
  {
    std::lock_guard lock(g_TracksLock);
    // With tracks a and b and a picked last, only b qualifies; a list holding a twice then offers
    // nothing, since its size is 2.
    for (const std::string& track : g_Tracks)
      if (g_Tracks.size() == 1 || track != g_LastMusicTrack) candidates.push_back(track);
  }
  if (candidates.empty()) return false;
  const int last = static_cast<int>(candidates.size()) - 1;
  out = candidates[static_cast<size_t>(g_Engine->Random_IntInRange(0, last))];
  g_LastMusicTrack = out;
  return true;
}
