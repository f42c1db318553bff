// The texts of the current location, looked up by token. Tokens are kept as
// their CRC-32 values; a token the table does not hold is shown as itself.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class TiXmlDocument;

class CLocalization {
 public:
  CLocalization();

  // Replaces the table with the entries of a location's localization file
  // (read through the virtual file system); empty when nothing is read or
  // the file does not parse whole.
  void Load(const char* path);
  // Replaces the table with the entries of an already parsed document.
  void Load(const TiXmlDocument& document);

  // The stored text of the token, else the token itself; empty for null.
  std::u16string GetText(const char* token) const;

  // The key a token is stored under: the CRC-32 of its bytes.
  uint32_t GetKey(const char* token) const;

 private:
  using Entries = std::map<uint32_t, std::u16string>;

  // The location loader thread refills the table while the main thread reads
  // it: a new table is built aside and swapped in under the lock.
  void Replace(Entries entries);

  Entries m_Entries;
  std::array<uint32_t, 256> m_CrcTable{};
  mutable std::mutex m_Lock;
};

extern CLocalization g_Localization;
