// The story's locations in order, read from the level list file, with the
// description of the global map of all locations.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/GlobalMapDesc.h"

struct TLevelEntry {
  std::string name;  // the location's folder under "data/Maps/"
  bool mini_game = false;
};

inline constexpr const char* kLevelListPath = "Data/Scripts/Game/Maps.xml";

class CLevelList {
 public:
  // ReadLevelsFile, then the global map description; the result is the
  // second read's (the list stays read either way).
  [[nodiscard]] bool Load(const char* path, const VfsFileReader& vfs = kModuleVfs);
  // Replaces the entries with the file's "Level" children (those without a
  // name skipped); false, with the list empty, without a file or "Levels".
  [[nodiscard]] bool ReadLevelsFile(const char* path, const VfsFileReader& vfs = kModuleVfs);

  // Replaces the entries (tests and tools).
  void Assign(std::vector<TLevelEntry> entries) { m_Entries = std::move(entries); }
  const std::vector<TLevelEntry>& Entries() const { return m_Entries; }

  const TLevelEntry* GetFirst() const;
  // Exact comparison (case and length).
  const TLevelEntry* FindByName(const std::string& name) const;
  // The name after that one: empty after the last and for an unknown name;
  // the first for an empty name.
  std::string GetNextName(const std::string& name) const;
  // The name before that one; empty for the first name and for a name not in
  // the list.
  std::string GetPreviousName(const std::string& name) const;
  // The names from the first up to that one into opened; for a name not in
  // the list, only the first (and false). False for an empty list.
  bool CollectOpenedUpTo(const std::string& name, std::set<std::string>& opened) const;
  const TGlobalMapDesc& GetGlobalMapDesc() const { return m_GlobalMap; }

 private:
  std::vector<TLevelEntry> m_Entries;
  TGlobalMapDesc m_GlobalMap;
};

extern CLevelList g_LevelList;
