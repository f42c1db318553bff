// A fresh temporary folder that is the working folder, and so the data root,
// while it lives; the folder before comes back when it goes.
#pragma once

#include <filesystem>
#include <string>

#include "support/TempDir.h"

class DataRootFolder {
 public:
  DataRootFolder() : m_OldDir(std::filesystem::current_path()) {
    std::filesystem::current_path(m_Dir.Path());
  }
  ~DataRootFolder() { std::filesystem::current_path(m_OldDir); }
  DataRootFolder(const DataRootFolder&) = delete;
  DataRootFolder& operator=(const DataRootFolder&) = delete;

  // Writes a file below the root, creating its parent folders.
  void Write(const char* name, const std::string& text) const { m_Dir.Write(name, text); }

 private:
  std::filesystem::path m_OldDir;
  TempDir m_Dir;
};
