/*
 * Wraps a minizip handle that has one current entry, which the walking and positioning calls move
 * and the name, position and read calls use. A failed open leaves the handle null, and the archive
 * calls then answer false or null. Because that cursor is shared, callers must not interleave
 * their walks; CurrentPosition and GoTo let one return to an entry found earlier.
 */
#include "platform/files/ZipReader.h"

#include <minizip/unzip.h>

#include <cstdlib>
#include <memory>

namespace {

unzFile Handle(void* zip) { return static_cast<unzFile>(zip); }

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

std::string PackEntryKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    // Only ASCII letters change: "maps/a.txt" becomes "MAPS\A.TXT".
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
  }
  return key;
}

ZipReader::ZipReader(const std::string& path) : m_Zip(unzOpen64(path.c_str())) {}

ZipReader::~ZipReader() {
  if (m_Zip) unzClose(Handle(m_Zip));
}

bool ZipReader::GoToFirst() { return m_Zip && unzGoToFirstFile(Handle(m_Zip)) == UNZ_OK; }

bool ZipReader::GoToNext() { return m_Zip && unzGoToNextFile(Handle(m_Zip)) == UNZ_OK; }

bool ZipReader::CurrentName(std::string& name) {
  if (!m_Zip) return false;
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(Handle(m_Zip), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  // The first query gave the length; the extra byte takes the terminator minizip adds when there
  // is room, and the resize below cuts it off.
  name.assign(info.size_filename + 1, '\0');
  if (unzGetCurrentFileInfo64(Handle(m_Zip), &info, name.data(), info.size_filename + 1, nullptr, 0,
                              nullptr, 0) != UNZ_OK)
    return false;
  name.resize(info.size_filename);
  return true;
}

bool ZipReader::CurrentPosition(Position& position) {
  unz64_file_pos pos;
  if (!m_Zip || unzGetFilePos64(Handle(m_Zip), &pos) != UNZ_OK) return false;
  position.directoryOffset = pos.pos_in_zip_directory;
  position.fileNumber = pos.num_of_file;
  return true;
}

bool ZipReader::GoTo(const Position& position) {
  unz64_file_pos pos;
  pos.pos_in_zip_directory = position.directoryOffset;
  pos.num_of_file = position.fileNumber;
  return m_Zip && unzGoToFilePos64(Handle(m_Zip), &pos) == UNZ_OK;
}

void* ZipReader::ReadCurrent(const char* password, uint32_t* size) {
  if (!m_Zip) return nullptr;
  unzFile zip = Handle(m_Zip);
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return nullptr;
  // Checked before the narrowing: the limit is 536870912, so both length and length + 1 fit in 32
  // bits.
  if (info.uncompressed_size > kZipMaxEntrySize) return nullptr;
  const auto length = static_cast<uint32_t>(info.uncompressed_size);

  if (unzOpenCurrentFilePassword(zip, password) != UNZ_OK) return nullptr;
  std::unique_ptr<char, FreeDeleter> buffer(static_cast<char*>(std::malloc(size_t{length} + 1)));
  bool ok = buffer != nullptr;
  uint32_t done = 0;
  while (ok && done < length) {
    int got = unzReadCurrentFile(zip, buffer.get() + done, length - done);
    // Zero means the data ended before the declared size, and a negative value is an error.
    if (got <= 0)
      ok = false;
    else
      done += static_cast<uint32_t>(got);
  }
  // Nothing may be left over either: the header's size must be the real one.
  if (ok) {
    char extra;
    ok = unzReadCurrentFile(zip, &extra, 1) == 0;
  }
  // Closing reports a checksum mismatch once the whole entry was read.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  if (!ok) return nullptr;
  buffer.get()[length] = '\0';
  if (size) *size = length;
  return buffer.release();
}
