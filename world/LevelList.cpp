#include "world/LevelList.h"

CLevelList g_LevelList;

std::string CLevelList::GetPreviousName(const std::string& name) const {
  // The last match counts when a name is listed twice.
  for (size_t i = m_Entries.size(); i-- > 1;)
    if (m_Entries[i].name == name) return m_Entries[i - 1].name;
  return {};
}
