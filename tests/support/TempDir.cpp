/*
 * Creates a uniquely named folder under the system's temporary path and deletes it on destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "enginetest-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_Path = pattern;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed removal without throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_Path, ignored);
}

std::filesystem::path TempDir::Write(std::string_view relative, std::string_view contents) const {
  std::filesystem::path file = m_Path / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  return file;
}
