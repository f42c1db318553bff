#include "world/LevelList.h"

#include <cstdio>
#include <memory>

#include "engine/LeadingNumber.h"
#include "xml/DescriptionFile.h"

CLevelList g_LevelList;

bool CLevelList::Load(const char* path) {
  // The start-up goes on with an empty list; a refused file is logged by its reader.
  if (!ReadLevelsFile(path) && path) std::fprintf(stderr, "No level list in %s\n", path);
  return LoadGlobalMapLocations(&m_GlobalMap, kGlobalMapLocationsPath);
}

bool CLevelList::ReadLevelsFile(const char* path) {
  m_Entries.clear();
  if (!path) return false;
  const std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::VfsOnly);
  if (!document) return false;
  const TiXmlElement* root = document->FirstChildElement("Levels");
  if (!root) return false;
  for (const TiXmlElement* level = root->FirstChildElement("Level"); level;
       level = level->NextSiblingElement("Level")) {
    const TiXmlElement* miniGame = level->FirstChildElement("mini_game");
    const TiXmlElement* name = level->FirstChildElement("name");
    const char* miniGameText = miniGame ? miniGame->GetText() : nullptr;
    const char* nameText = name ? name->GetText() : nullptr;
    if (!nameText || !*nameText) continue;
    m_Entries.push_back({nameText, miniGameText && LeadingInt(miniGameText) != 0});
  }
  return true;
}

std::string CLevelList::GetPreviousName(const std::string& name) const {
  // The last match counts when a name is listed twice.
  for (size_t i = m_Entries.size(); i-- > 1;)
    if (m_Entries[i].name == name) return m_Entries[i - 1].name;
  return {};
}
