// A folder of files packed into one harness input, so a mutation changes
// names, nesting and contents alike. Each entry is one byte of path length,
// the path ('/' between its parts), four bytes of content length (little
// endian, cut to what is left) and the content.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct FuzzArchiveEntry {
  std::string path;
  std::string bytes;
};

// At most maxEntries entries; a path with a zero byte is dropped.
std::vector<FuzzArchiveEntry> ReadFuzzArchive(std::span<const uint8_t> input,
                                              size_t maxEntries = 64);
std::string WriteFuzzArchive(const std::vector<FuzzArchiveEntry>& entries);

// Writes the entries below root, making their folders: the parts "", "."
// and ".." are dropped, paths deeper than depth parts are skipped, and so is
// an entry whose place is taken by a folder, or whose folder by a file.
void UnpackFuzzArchive(const std::vector<FuzzArchiveEntry>& entries,
                       const std::filesystem::path& root, size_t depth);

// Every regular file below root (links are not followed) with its bytes,
// by path relative to root.
std::vector<FuzzArchiveEntry> ReadFolderTree(const std::filesystem::path& root);
