/*
 * Reads the ordered list of story locations and answers questions about that order. Load fills the
 * entries first and the global map second; the lookups then scan the entries, comparing names
 * exactly. The entry pointers they return point into the list, so the next read or Assign makes
 * them invalid.
 */
#include "world/LevelList.h"

#include <cstdio>

#include "engine/LeadingNumber.h"

CLevelList g_LevelList;

bool CLevelList::Load(const char* path, const VfsFileReader& vfs) {
  // The start-up goes on with an empty list; a refused file is logged by its reader.
  if (!ReadLevelsFile(path, vfs) && path) std::fprintf(stderr, "No level list in %s\n", path);
  return LoadGlobalMapLocations(&m_GlobalMap, kGlobalMapLocationsPath, vfs);
}

bool CLevelList::ReadLevelsFile(const char* path, const VfsFileReader& vfs) {
  // Cleared before anything can fail, so a failed read does not leave the former list.
  m_Entries.clear();
  if (!path) return false;
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::VfsOnly, vfs);
  if (!document) return false;
  const TiXmlElement* root = document->FirstChildElement("Levels");
  if (!root) return false;
  for (const TiXmlElement* level = root->FirstChildElement("Level"); level;
       level = level->NextSiblingElement("Level")) {
    const TiXmlElement* flag = level->FirstChildElement("mini_game");
    const bool mini_game = flag && flag->GetText() && LeadingInt(flag->GetText()) != 0;
    const TiXmlElement* name = level->FirstChildElement("name");
    if (!name || !name->GetText() || !*name->GetText()) continue;
    m_Entries.push_back({name->GetText(), mini_game});
  }
  return true;
}

const TLevelEntry* CLevelList::GetFirst() const {
  return m_Entries.empty() ? nullptr : &m_Entries.front();
}

const TLevelEntry* CLevelList::FindByName(const std::string& name) const {
  for (const TLevelEntry& entry : m_Entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

std::string CLevelList::GetNextName(const std::string& name) const {
  // The bound leaves out the last entry, which has no successor. Written as i + 1 < size, it also
  // holds for an empty list, where size - 1 would wrap round.
  for (size_t i = 0; i + 1 < m_Entries.size(); ++i)
    if (m_Entries[i].name == name) return m_Entries[i + 1].name;
  if (name.empty()) return m_Entries.empty() ? std::string() : m_Entries.front().name;
  return {};
}

// Walks down from the last index to 1, as index 0 has no predecessor. With three entries i takes
// 2, then 1; with none, 0 > 1 ends the loop at once.
std::string CLevelList::GetPreviousName(const std::string& name) const {
  // The last match counts when a name is listed twice.
  for (size_t i = m_Entries.size(); i-- > 1;)
    if (m_Entries[i].name == name) return m_Entries[i - 1].name;
  return {};
}

bool CLevelList::CollectOpenedUpTo(const std::string& name, std::set<std::string>& opened) const {
  if (m_Entries.empty()) return false;
  for (const TLevelEntry& entry : m_Entries) {
    opened.insert(entry.name);
    if (entry.name == name) return true;
  }
  // By now an unknown name has put the whole list into opened, so it is emptied, together with
  // anything the caller had in it. On success the caller's earlier names stay.
  opened.clear();
  opened.insert(m_Entries.front().name);
  return false;
}
