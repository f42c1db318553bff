/*
 * Walks the archive once to map each entry's key to its position, then serves reads by jumping
 * there. The map does not change after construction, so lookups take no lock.
 */
#include "platform/files/PackIndex.h"

PackIndex::PackIndex(const std::filesystem::path& file, std::string password)
    : m_Zip(file.string()), m_Password(std::move(password)) {
  if (!m_Zip.IsOpen()) return;
  std::string name;
  ZipReader::Position position;
  for (bool more = m_Zip.GoToFirst(); more; more = m_Zip.GoToNext()) {
    if (!m_Zip.CurrentName(name) || !m_Zip.CurrentPosition(position)) {
      // One unreadable entry discards the whole index, and m_Open stays false.
      m_Entries.clear();
      return;
    }
    m_Entries.emplace(PackEntryKey(name), position);
  }
  m_Open = true;
}

bool PackIndex::Contains(std::string_view name) const {
  return m_Entries.find(PackEntryKey(name)) != m_Entries.end();
}

void* PackIndex::Read(std::string_view name, uint32_t* size) {
  auto it = m_Entries.find(PackEntryKey(name));
  if (it == m_Entries.end()) return nullptr;
  // Held over both calls, as GoTo sets the current entry that ReadCurrent reads.
  std::lock_guard lock(m_ZipMutex);
  if (!m_Zip.GoTo(it->second)) return nullptr;
  return m_Zip.ReadCurrent(m_Password.empty() ? nullptr : m_Password.c_str(), size);
}
