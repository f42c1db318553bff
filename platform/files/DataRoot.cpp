/*
 * Holds the root behind a mutex; each ProgramDataFiles call builds a service on a copy, so a later
 * SetDataRoot does not reach services already made.
 */
#include "platform/files/DataRoot.h"

#include <mutex>
#include <system_error>

namespace {

std::mutex g_RootMutex;
std::filesystem::path g_Root;  // empty: the working folder

}  // namespace

void SetDataRoot(const std::filesystem::path& root) {
  std::filesystem::path absolute;
  if (!root.empty()) {
    std::error_code error;
    // Fixed now, so a later change of the working folder does not move the root.
    absolute = std::filesystem::absolute(root, error);
    if (error) absolute = root;
  }
  std::lock_guard lock(g_RootMutex);
  g_Root = std::move(absolute);
}

std::filesystem::path DataRoot() {
  {
    std::lock_guard lock(g_RootMutex);
    if (!g_Root.empty()) return g_Root;
  }
  std::error_code error;
  std::filesystem::path working = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : working;
}

DataFiles ProgramDataFiles() { return DataFiles(DataRoot()); }
