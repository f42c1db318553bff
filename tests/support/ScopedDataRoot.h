// Points the program's data root at a folder while it lives; the default
// (the working folder) comes back when it goes.
#pragma once

#include <filesystem>

#include "platform/files/DataRoot.h"

class ScopedDataRoot {
 public:
  explicit ScopedDataRoot(const std::filesystem::path& root) { SetDataRoot(root); }
  ~ScopedDataRoot() { SetDataRoot({}); }
  ScopedDataRoot(const ScopedDataRoot&) = delete;
  ScopedDataRoot& operator=(const ScopedDataRoot&) = delete;
};
