// A small location in a temporary data root: "data/Maps/forest" with two
// sub-locations and two player blocks with dependency texts, four object
// descriptions and their resource script, texts, the instruments and one
// global object, a scene file, tiny pictures and the level list.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

class LocationFixture {
 public:
  static constexpr const char* kName = "forest";
  static constexpr const char* kFolder = "data/Maps/forest";

  LocationFixture();

  const std::filesystem::path& Root() const { return m_Dir.Path(); }
  // Every file written, by its name below the root (resource scripts too,
  // for engines that serve them from memory).
  const std::map<std::string, std::string>& Files() const { return m_Files; }
  // Writes (or replaces) one more file below the root.
  void Write(const std::string& name, const std::string& text);
  void Remove(const std::string& name);

 private:
  TempDir m_Dir;
  std::map<std::string, std::string> m_Files;
};
