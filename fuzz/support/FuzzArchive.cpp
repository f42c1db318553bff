/*
 * Converts between raw fuzz input, a list of path and content pairs, and a folder on disk. The
 * reader takes arbitrary bytes and cuts lengths that overrun the input, so mutated data still
 * yields entries. A folder read into a list can be written as an input, which the reader and
 * unpacker turn back into files, within their limits.
 */
#include "support/FuzzArchive.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

std::vector<FuzzArchiveEntry> ReadFuzzArchive(std::span<const uint8_t> input, size_t maxEntries) {
  std::vector<FuzzArchiveEntry> entries;
  size_t at = 0;
  while (at < input.size() && entries.size() < maxEntries) {
    const size_t declared = input[at++];
    // With a length byte of 9 and 4 bytes left, the path takes those 4, and the size and content
    // come out zero and empty.
    const size_t pathSize = std::min(declared, input.size() - at);
    std::string path(reinterpret_cast<const char*>(input.data() + at), pathSize);
    at += pathSize;
    uint32_t size = 0;
    // Size bytes missing at the end count as zero; 02 01 00 00 gives 258.
    for (int i = 0; i < 4 && at < input.size(); ++i) size |= uint32_t(input[at++]) << (8 * i);
    const size_t taken = std::min<size_t>(size, input.size() - at);
    std::string bytes(reinterpret_cast<const char*>(input.data() + at), taken);
    at += taken;
    // The entry's bytes are already consumed, so dropping it leaves the next one aligned, and it
    // does not count towards maxEntries.
    if (path.find('\0') == std::string::npos)
      entries.push_back({std::move(path), std::move(bytes)});
  }
  return entries;
}

std::string WriteFuzzArchive(const std::vector<FuzzArchiveEntry>& entries) {
  std::string out;
  for (const FuzzArchiveEntry& entry : entries) {
    // One byte holds the length, so a longer path is cut to keep both in step.
    const size_t pathSize = std::min<size_t>(entry.path.size(), 255);
    out += char(pathSize);
    out.append(entry.path, 0, pathSize);
    const auto size = uint32_t(entry.bytes.size());
    for (int i = 0; i < 4; ++i) out += char((size >> (8 * i)) & 0xFF);
    out += entry.bytes;
  }
  return out;
}

void UnpackFuzzArchive(const std::vector<FuzzArchiveEntry>& entries, const fs::path& root,
                       size_t depth) {
  for (const FuzzArchiveEntry& entry : entries) {
    fs::path path = root;
    size_t parts = 0;
    size_t from = 0;
    while (from <= entry.path.size()) {
      size_t to = entry.path.find('/', from);
      if (to == std::string::npos) to = entry.path.size();
      const std::string part = entry.path.substr(from, to - from);
      if (!part.empty() && part != "." && part != "..") {
        path /= part;
        ++parts;
      }
      // After the last part this passes the path's size and ends the loop.
      from = to + 1;
    }
    if (parts == 0 || parts > depth) continue;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error || fs::is_directory(fs::symlink_status(path, error))) continue;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << entry.bytes;
  }
}

std::vector<FuzzArchiveEntry> ReadFolderTree(const fs::path& root) {
  std::vector<FuzzArchiveEntry> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    files.push_back({it->path().lexically_relative(root).string(),
                     std::string(std::istreambuf_iterator<char>(in), {})});
  }
  // Directory iteration has no specified order; sorting makes the list depend only on the tree.
  std::sort(files.begin(), files.end(),
            [](const FuzzArchiveEntry& a, const FuzzArchiveEntry& b) { return a.path < b.path; });
  return files;
}
