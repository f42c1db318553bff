// A stand-in for the virtual file system: files by name, every read and free
// recorded.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "xml/DescriptionFile.h"

// All state is static because VfsFileReader takes plain function addresses. Read notes each
// requested path, found or not, and Free counts the buffers returned; Reset clears this between
// tests.
struct FakeArchive {
  static inline std::map<std::string, std::string> files;
  static inline std::vector<std::string> asked;
  static inline int frees = 0;

  static void Reset() {
    files.clear();
    asked.clear();
    frees = 0;
  }
  static void* Read(const char* path, std::uint32_t* size) {
    asked.emplace_back(path);
    auto it = files.find(path);
    if (it == files.end()) return nullptr;
    // The extra byte holds the terminating zero. The reported size leaves it out, and an unknown
    // path leaves size unset.
    char* buffer = static_cast<char*>(std::malloc(it->second.size() + 1));
    std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
    if (size) *size = static_cast<std::uint32_t>(it->second.size());
    return buffer;
  }
  static void Free(void* buffer) {
    ++frees;
    std::free(buffer);
  }
};
inline constexpr VfsFileReader kFakeArchive{&FakeArchive::Read, &FakeArchive::Free};
