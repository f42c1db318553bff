/*
 * Reads the mini-game list from XML and finds the entry that a story location has reached.
 * ReadMiniGameListFile parses into a local vector and hands the entries over after the last one
 * has read, with Text, Number and Integer turning child elements into values. LastReachedMiniGame
 * joins the level list and the mini-game list through the level number, and
 * InstallLastMiniGameQuery makes that lookup available to player profiles.
 */
#include "world/MiniGameListFile.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/player/Profile.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "world/LevelList.h"
#include "world/MiniGameList.h"

namespace {

// A missing child and a child without text both give an empty string, so callers cannot tell them
// apart.
std::string Text(const TiXmlElement& entry, const char* name) {
  const TiXmlElement* child = entry.FirstChildElement(name);
  return child && child->GetText() ? child->GetText() : "";
}

// The child's number; an absent child is 0, a text that is no whole number none.
std::optional<double> Number(const TiXmlElement& entry, const char* name) {
  const std::string text = Text(entry, name);
  if (text.empty()) return 0.0;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be used up: "12x" stops at the x and is refused. A non-zero errno reports
  // a value out of double's range.
  if (errno || !end || *end) return std::nullopt;
  return value;
}

std::optional<int> Integer(const TiXmlElement& entry, const char* name) {
  const std::optional<double> value = Number(entry, name);
  // The round trip through int refuses fractions: 2.5 becomes 2, which no longer equals 2.5.
  if (!value || *value != static_cast<double>(static_cast<int>(*value))) return std::nullopt;
  return static_cast<int>(*value);
}

bool Refuse(const char* path, const char* why) {
  if (g_Engine) g_Engine->System_LogRefusal("Mini-game list %s: %s", path ? path : "", why);
  return false;
}

}  // namespace

bool ReadMiniGameListFile(const char* path, CMiniGameList& list, const VfsFileReader& vfs) {
  // Cleared before the first check, so a refusal at any later step leaves the list empty. Pointers
  // to the former entries end here.
  list.entries.clear();
  if (!path) return Refuse(path, "no file");
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, vfs);
  if (!document) return Refuse(path, "cannot be read");
  const TiXmlElement* root = DescriptionRoot(*document, "MiniGames");
  if (!root) return Refuse(path, "the root is not MiniGames");
  // Entries wait here until the file has read to its end; a bad number in the last one must not
  // leave the first ones in the list.
  std::vector<TMiniGameEntry> read;
  for (const TiXmlElement* element = root->FirstChildElement("entry"); element;
       element = element->NextSiblingElement("entry")) {
    const std::optional<double> time = Number(*element, "time");
    const std::optional<int> flag = Integer(*element, "group_flag");
    const std::optional<int> group = Integer(*element, "group");
    const std::optional<int> level = Integer(*element, "level");
    if (!time || !flag || !group || !level) return Refuse(path, "a number does not read");
    // This reference holds until the next emplace_back, which may move the vector's storage, so it
    // must not be kept past this pass.
    TMiniGameEntry& entry = read.emplace_back(Text(*element, "scene"));
    entry.resource_script = Text(*element, "resources");
    entry.time = static_cast<float>(*time);
    entry.listed = *flag != 0 ? 1 : 0;
    entry.group = *group;
    entry.level = *level;
    entry.help_sprite = Text(*element, "help_sprite");
    entry.background_sprite = Text(*element, "background_sprite");
    entry.help_text = Text(*element, "help_text");
    entry.level_text = Text(*element, "level_text");
  }
  for (TMiniGameEntry& entry : read) list.entries.push_back(std::move(entry));
  return true;
}

int ReachedLevelIndex(const std::string& location, const CLevelList& levels) {
  const std::vector<TLevelEntry>& entries = levels.Entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (!location.empty() && entries[i].name == location) return static_cast<int>(i);
  return -1;
}

TMiniGameEntry* LastReachedMiniGame(const std::string& location, const CLevelList& levels,
                                    CMiniGameList& list) {
  // Entry levels count from 1: index 2 in the level list reaches level 3. An absent location gives
  // -1 + 1 = 0 and ends at the next line.
  const int reached = ReachedLevelIndex(location, levels) + 1;
  if (reached <= 0) return nullptr;
  // The search runs to the end of the list, so among the reached entries the last in file order
  // wins, even if an earlier one has a higher level.
  TMiniGameEntry* last = nullptr;
  for (TMiniGameEntry& entry : list.entries)
    if (entry.level <= reached) last = &entry;
  return last;
}

void InstallLastMiniGameQuery() {
  // The lambda looks at both global lists when it is called, so it may be installed before they
  // are filled.
  TProfile::SetMiniGameQuery([](const TProfile& profile) -> TMiniGameEntry* {
    return LastReachedMiniGame(profile.StoryLocation(), g_LevelList, g_MiniGameList);
  });
}
