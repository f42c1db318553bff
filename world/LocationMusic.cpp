#include "world/LocationMusic.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

std::vector<std::string> g_LocationMusicTracks;

namespace {
std::string s_LastPick;
}  // namespace

bool PickNextMusicTrack(std::string& out) {
  out.clear();
  if (g_LocationMusicTracks.empty()) return false;
  std::vector<const std::string*> choices;
  for (const std::string& track : g_LocationMusicTracks)
    if (track != s_LastPick) choices.push_back(&track);
  if (choices.empty())
    for (const std::string& track : g_LocationMusicTracks) choices.push_back(&track);
  const int last = static_cast<int>(choices.size()) - 1;
  s_LastPick = *choices[static_cast<size_t>(g_Engine->Random_IntInRange(0, last))];
  out = s_LastPick;
  return true;
}
