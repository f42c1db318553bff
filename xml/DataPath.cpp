#include "xml/DataPath.h"

#include <mutex>
#include <optional>

#include "platform/files/PathResolver.h"

namespace {

std::mutex g_RootMutex;
std::filesystem::path g_Root;

}  // namespace

void SetDataRoot(const std::filesystem::path& root) {
  std::lock_guard lock(g_RootMutex);
  g_Root = root;
}

std::filesystem::path DataRoot() {
  std::lock_guard lock(g_RootMutex);
  return g_Root;
}

bool ResolveDataPath(std::string_view name, std::string& out) {
  std::filesystem::path root = DataRoot();
  // "." rather than an empty root, so folders of the working folder can be
  // listed for other-case matches.
  if (root.empty()) root = ".";
  std::optional<std::filesystem::path> path = PathResolver(root).ResolveForWriting(name);
  if (!path) return false;
  out = path->string();
  return true;
}
