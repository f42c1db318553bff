// A zip pack opened once, with an index of its entries built as it opens, so
// a read goes straight to its entry instead of walking the archive. Reads may
// come from several threads; they take turns on the one archive handle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/files/ZipReader.h"

class PackIndex {
 public:
  // Opens the archive and indexes its entries by PackEntryKey; the first
  // entry of a name wins. The password, when not empty, opens every entry.
  explicit PackIndex(const std::filesystem::path& file, std::string password = {});
  PackIndex(const PackIndex&) = delete;
  PackIndex& operator=(const PackIndex&) = delete;

  // False when the archive cannot be opened or its directory is damaged.
  bool IsOpen() const { return m_Open; }
  // Entries in the index.
  size_t Size() const { return m_Entries.size(); }
  // Whether an entry of that name (any case, either separator) is indexed.
  bool Contains(std::string_view name) const;

  // The named entry whole, as ZipReader::ReadCurrent gives it; null when the
  // pack has no such entry or the entry cannot be read.
  [[nodiscard]] void* Read(std::string_view name, uint32_t* size);

 private:
  ZipReader m_Zip;
  std::string m_Password;
  std::unordered_map<std::string, ZipReader::Position> m_Entries;
  bool m_Open = false;
  std::mutex m_ZipMutex;  // minizip handles are not shareable between threads
};
