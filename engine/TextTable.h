// A string table: named UTF-8 texts read from an "[ENGINESTRINGTABLE]" file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Engine_Impl;

class engTextTable {
 public:
  // Reads the file; a missing or malformed file leaves the table empty (a
  // malformed one keeps the entries read before the fault).
  explicit engTextTable(const char* fileName);
  ~engTextTable();
  engTextTable(const engTextTable&) = delete;
  engTextTable& operator=(const engTextTable&) = delete;

  // The text of the newest entry with exactly this name, or null.
  const char* GetString(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    std::string value;
  };

  void Parse(const char* fileName, std::string_view text);

  Engine_Impl* m_Engine = nullptr;
  std::vector<Entry> m_Entries;  // oldest first
};
