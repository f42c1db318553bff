// Builds small zip archives for tests with minizip's writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ZipFixtureEntry {
  std::string name;
  std::string contents;
  std::string password;  // empty: not encrypted
  // When set, the entry is stored as is and its header claims this size
  // instead of the real one (for damaged-archive cases).
  int64_t claimedSize = -1;
};

// Writes the archive, creating parent folders; false on any writer error.
bool WriteZip(const std::filesystem::path& file, const std::vector<ZipFixtureEntry>& entries);
