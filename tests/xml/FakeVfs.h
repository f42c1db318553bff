// A stand-in virtual file system for the record loaders' tests: files by
// name, every name asked for recorded, buffers handed out and given back
// counted; and a fixture running each test in a fresh data root.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DataRootFolder.h"
#include "xml/DescriptionFile.h"

struct FakeVfs {
  static inline std::map<std::string, std::string> files;
  static inline std::vector<std::string> asked;
  static inline int handedOut = 0;
  static inline int freed = 0;

  static void Reset() {
    files.clear();
    asked.clear();
    handedOut = freed = 0;
  }
  static void* Read(const char* path, std::uint32_t* size) {
    asked.emplace_back(path);
    auto it = files.find(path);
    if (it == files.end()) return nullptr;
    ++handedOut;
    char* buffer = static_cast<char*>(std::malloc(it->second.size() + 1));
    std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
    if (size) *size = static_cast<std::uint32_t>(it->second.size());
    return buffer;
  }
  static void Free(void* buffer) {
    ++freed;
    std::free(buffer);
  }
};
inline constexpr VfsFileReader kFakeVfs{&FakeVfs::Read, &FakeVfs::Free};

// Runs each case in a fresh data root (the working folder) with an empty
// archive, and checks that every archive buffer was given back.
class DataRootTest : public testing::Test {
 protected:
  void SetUp() override { FakeVfs::Reset(); }
  void TearDown() override { EXPECT_EQ(FakeVfs::handedOut, FakeVfs::freed); }

  void WriteDisk(const char* name, const std::string& text) { m_Root.Write(name, text); }

 private:
  DataRootFolder m_Root;
};
