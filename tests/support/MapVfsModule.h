// A file-system module for tests: serves files from a map and records every
// name asked for. An optional hook runs before each read, outside the
// module's lock (thread tests hold a read there).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/modules/VfsModule.h"

namespace map_vfs {

// Filled before any read starts; reads only look them up.
inline std::map<std::string, std::string> files;
inline std::vector<std::string> reads;
inline std::mutex lock;
inline std::function<void(const char* name)> beforeRead;

inline void Reset() {
  std::lock_guard<std::mutex> hold(lock);
  files.clear();
  reads.clear();
  beforeRead = nullptr;
}

inline int ReadCount(const std::string& name) {
  std::lock_guard<std::mutex> hold(lock);
  return int(std::count(reads.begin(), reads.end(), name));
}

inline void* Read(const char* name, uint32_t* size) {
  {
    std::lock_guard<std::mutex> hold(lock);
    reads.emplace_back(name);
  }
  if (beforeRead) beforeRead(name);
  const auto it = files.find(name);
  if (it == files.end()) return nullptr;
  char* buffer = static_cast<char*>(std::malloc(it->second.size() + 1));
  std::memcpy(buffer, it->second.data(), it->second.size());
  if (size) *size = static_cast<uint32_t>(it->second.size());
  return buffer;
}
inline void Free(void** buffer) {
  if (!buffer) return;
  std::free(*buffer);
  *buffer = nullptr;
}
inline void Nothing() {}
inline int Initialise(const char*) { return 1; }
inline int HasPack() { return 0; }
inline void SetMode(int) {}
inline void Release(int) {}

inline const VfsModuleInterface kModule = {
    VFS_MODULE_VERSION, &Read,    &Nothing, &Free,   &Initialise,
    &Nothing,           &HasPack, &SetMode, &Release};

}  // namespace map_vfs
