// One zip archive opened for reading with minizip: walk its entries and read
// one whole entry into a heap buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Entries claiming more than this are refused: sizes come from the archive's
// own headers and a damaged or hostile pack must not drive the allocation.
constexpr uint64_t kZipMaxEntrySize = 512u * 1024u * 1024u;

// Pack entry names compare upper-cased with '\' as the separator.
std::string PackEntryKey(std::string_view name);

class ZipReader {
 public:
  explicit ZipReader(const std::string& path);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool IsOpen() const { return m_Zip != nullptr; }

  // Entry walk; false when there is no (further) entry.
  [[nodiscard]] bool GoToFirst();
  [[nodiscard]] bool GoToNext();
  // Name of the current entry as stored in the archive.
  [[nodiscard]] bool CurrentName(std::string& name);

  // Opaque position of the current entry, to come back to it later.
  struct Position {
    uint64_t directoryOffset = 0;
    uint64_t fileNumber = 0;
  };
  [[nodiscard]] bool CurrentPosition(Position& position);
  [[nodiscard]] bool GoTo(const Position& position);

  // Reads the current entry whole into a buffer from malloc with one zero
  // byte after the contents. Null when the entry cannot be opened, is too
  // big, reads short or fails its checksum. The size excludes the zero byte.
  // Debian's minizip is built without decryption: an encrypted entry never
  // reads, whatever the password.
  [[nodiscard]] void* ReadCurrent(const char* password, uint32_t* size);

 private:
  void* m_Zip = nullptr;
};
