/*
 * Keeps one scratch directory per process, made on the first request and shared by both writers,
 * so that input bytes can reach readers that only take a path.
 */
#include "FuzzFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::filesystem::path g_Folder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_Folder, ignored);
}

}  // namespace

const std::filesystem::path& FuzzFolder() {
  if (g_Folder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's inside pattern itself, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    g_Folder = pattern;
    std::atexit(RemoveFolder);
  }
  return g_Folder;
}

std::filesystem::path WriteFuzzFile(const std::string& name, std::span<const uint8_t> bytes) {
  const std::filesystem::path path = FuzzFolder() / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

std::string WriteFuzzFileBeforeNul(const std::string& name, std::span<const uint8_t> bytes) {
  const auto nul = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  WriteFuzzFile(name, std::span<const uint8_t>(bytes.begin(), nul));
  // Without a NUL the whole input was the description, and the iterator may not step past the end.
  if (nul == bytes.end()) return {};
  return std::string(std::next(nul), bytes.end());
}
