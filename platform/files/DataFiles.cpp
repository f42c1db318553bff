/*
 * Hands name lookups to the path resolver and reads through the same lookup, so finding and
 * reading a file follow the same naming rules.
 */
#include "platform/files/DataFiles.h"

#include "platform/files/WholeFile.h"

DataFiles::DataFiles(std::filesystem::path root) : m_Resolver(std::move(root)) {}

std::optional<std::filesystem::path> DataFiles::Find(std::string_view name) const {
  return m_Resolver.Resolve(name);
}

std::optional<std::filesystem::path> DataFiles::FindForWriting(std::string_view name) const {
  return m_Resolver.ResolveForWriting(name);
}

void* DataFiles::Read(std::string_view name, uint32_t* size) const {
  std::optional<std::filesystem::path> path = m_Resolver.Resolve(name);
  // An unresolved name returns before *size is written.
  return path ? ReadWholeFile(*path, size) : nullptr;
}
