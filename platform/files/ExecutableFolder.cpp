/*
 * Finds the folder by reading Linux's /proc/self/exe link and cutting off the program's file name.
 */
#include "platform/files/ExecutableFolder.h"

#include <filesystem>
#include <system_error>

std::string ExecutableFolder() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !exe.has_parent_path()) return "./";
  std::string folder = exe.parent_path().string();
  // The folder "/" already ends in a slash.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}
