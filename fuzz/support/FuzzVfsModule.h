// A file-system module for harnesses: serves the files of a map from memory.
// It keeps no record of the reads, so a long run does not grow.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/modules/VfsModule.h"

namespace fuzz_vfs {

inline std::map<std::string, std::string> files;

inline void* Read(const char* name, uint32_t* size) {
  const auto it = files.find(name ? name : "");
  if (it == files.end()) return nullptr;
  char* buffer = static_cast<char*>(std::calloc(it->second.size() + 1, 1));
  std::memcpy(buffer, it->second.data(), it->second.size());
  if (size) *size = static_cast<uint32_t>(it->second.size());
  return buffer;
}
inline void Nothing() {}
inline void Free(void** buffer) {
  if (!buffer) return;
  std::free(*buffer);
  *buffer = nullptr;
}
inline int Initialise(const char*) { return 1; }
inline int HasPack() { return 0; }
inline void SetMode(int) {}
inline void Release(int) {}

inline const VfsModuleInterface kModule = {
    VFS_MODULE_VERSION, &Read,    &Nothing, &Free,   &Initialise,
    &Nothing,           &HasPack, &SetMode, &Release};

}  // namespace fuzz_vfs
