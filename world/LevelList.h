// The story's locations in order, as the level list file gives them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "xml/GlobalMapDesc.h"

struct TLevelEntry {
  std::string name;  // the location's folder under "data/Maps/"
  bool mini_game = false;
};

inline constexpr const char* kLevelListPath = "Data/Scripts/Game/Maps.xml";

class CLevelList {
 public:
  // The level list file, then the global map of all locations
  // ("Data/Maps/Global_Map_Locations.xml"); answers the second read (a
  // missing map leaves its record at its defaults).
  [[nodiscard]] bool Load(const char* path);
  // Replaces the entries with the file's: root "Levels", each "Level" with
  // "name" and "mini_game" (non-zero number) in story order; a "Level"
  // without a name is skipped. False, with the list empty, without the file
  // (read through the file system module) or its root.
  [[nodiscard]] bool ReadLevelsFile(const char* path);
  // Replaces the entries (what reading the level list fills).
  void Assign(std::vector<TLevelEntry> entries) { m_Entries = std::move(entries); }
  const std::vector<TLevelEntry>& Entries() const { return m_Entries; }

  // The name before that one; empty for the first name and for a name not in
  // the list.
  std::string GetPreviousName(const std::string& name) const;
  const TGlobalMapDesc& GetGlobalMapDesc() const { return m_GlobalMap; }

 private:
  std::vector<TLevelEntry> m_Entries;
  TGlobalMapDesc m_GlobalMap;
};

extern CLevelList g_LevelList;
