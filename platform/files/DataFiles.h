// The data files below one root: data names resolved with the shared
// resolver and read whole. The engine, the file system module and the
// description readers read through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/files/PathResolver.h"

class DataFiles {
 public:
  explicit DataFiles(std::filesystem::path root);

  const std::filesystem::path& Root() const { return m_Resolver.Root(); }

  // The existing file or folder the name stands for; see PathResolver.
  std::optional<std::filesystem::path> Find(std::string_view name) const;
  // Where a file of that name is to be written; see PathResolver.
  std::optional<std::filesystem::path> FindForWriting(std::string_view name) const;

  // The named file whole, as ReadWholeFile gives it; null when the name is
  // refused (and logged), names no regular file or the file cannot be read.
  [[nodiscard]] void* Read(std::string_view name, uint32_t* size) const;

 private:
  PathResolver m_Resolver;
};
