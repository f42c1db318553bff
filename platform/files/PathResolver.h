// Maps data file names (either separator, any letter case) onto real files
// below one data root, and refuses names that would leave that root.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

// Receives the resolver's error texts; the default writes them to stderr.
using PathLogHook = void (*)(const char* text);
void SetPathLogHook(PathLogHook hook);

class PathResolver {
 public:
  explicit PathResolver(std::filesystem::path root);

  const std::filesystem::path& Root() const { return m_Root; }

  // The existing file or folder the name stands for, or nothing. An exact
  // match of a component wins over one that differs only in letter case.
  // Absolute, drive and ".." names give nothing and go to the log hook.
  std::optional<std::filesystem::path> Resolve(std::string_view name) const;

  // Where a file of that name is to be written: the part that exists already
  // is matched as Resolve does, the rest is taken as given.
  std::optional<std::filesystem::path> ResolveForWriting(std::string_view name) const;

  // True for names the resolver refuses outright: absolute or drive names.
  static bool IsAbsoluteName(std::string_view name);
  // Why the name is refused (absolute or drive name, a ".." component), or
  // null when it stays below the root.
  static const char* RefusalReason(std::string_view name);
  // True when the name may be looked up: it names something and is not
  // refused. A refused name is logged with its reason.
  [[nodiscard]] static bool Admits(std::string_view name);
  // The name's components, split on either separator, with empty and "."
  // components dropped.
  static std::vector<std::string_view> SplitName(std::string_view name);

 private:
  std::optional<std::filesystem::path> Walk(std::string_view name, bool allowMissing) const;

  std::filesystem::path m_Root;
};
