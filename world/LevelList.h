// The story's locations in order, as the level list file gives them.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TLevelEntry {
  std::string name;  // the location's folder under "data/Maps/"
  bool mini_game = false;
};

class CLevelList {
 public:
  // Replaces the entries (what reading the level list fills).
  void Assign(std::vector<TLevelEntry> entries) { m_Entries = std::move(entries); }
  const std::vector<TLevelEntry>& Entries() const { return m_Entries; }

  // The name before that one; empty for the first name and for a name not in
  // the list.
  std::string GetPreviousName(const std::string& name) const;

 private:
  std::vector<TLevelEntry> m_Entries;
};

extern CLevelList g_LevelList;
