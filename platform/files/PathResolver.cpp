/*
 * Turns a data file name into a path below one root folder by matching each component against the
 * real directory entries. A lookup passes the Admits check, is split into components and then
 * searched recursively from the root. Writing adds a second, plainer walk that keeps the folders
 * it can match and appends the rest. Nothing is cached, so a result follows the directory contents
 * at the moment of the call, while the log hook is one for the whole process.
 */
#include "platform/files/PathResolver.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "platform/text/AsciiCase.h"

namespace {

void LogToStderr(const char* text) { std::fprintf(stderr, "%s\n", text); }

// Atomic, so the hook can be swapped while another thread logs, and never null, since
// SetPathLogHook puts the default in place of null.
std::atomic<PathLogHook> g_LogHook{&LogToStderr};

void LogRefusal(std::string_view what, std::string_view name) {
  std::string text = "Path resolver: ";
  text += what;
  text += ": ";
  text += name;
  g_LogHook.load()(text.c_str());
}

// The entry of `folder` spelled exactly as `part`, when it exists.
std::optional<std::filesystem::path> ExactEntry(const std::filesystem::path& folder,
                                                std::string_view part) {
  std::error_code error;
  std::filesystem::path exact = folder / std::string(part);
  // symlink_status does not follow links, so a link whose target is gone still counts as an entry.
  // An error gives a status that counts as not existing.
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
  return std::nullopt;
}

// Entries of `folder` equal to `part` ignoring ASCII case but spelled
// otherwise, in byte order so the choice is the same every time.
std::vector<std::filesystem::path> OtherCaseEntries(const std::filesystem::path& folder,
                                                    std::string_view part) {
  std::vector<std::string> names;
  std::error_code error;
  // A path that is no folder or cannot be listed sets error and yields an empty list.
  std::filesystem::directory_iterator it(folder, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (entry != part && EqualsIgnoringAsciiCase(entry, part)) names.push_back(std::move(entry));
  }
  std::sort(names.begin(), names.end());
  std::vector<std::filesystem::path> found;
  for (const std::string& entry : names) found.push_back(folder / entry);
  return found;
}

// Depth-first, exact spelling first: "Data" and "data" may both exist and
// only one of them hold the rest of the name. The folder is listed only
// when the exact spelling leads nowhere.
std::optional<std::filesystem::path> FindExisting(const std::filesystem::path& folder,
                                                  const std::vector<std::string_view>& parts,
                                                  size_t index) {
  if (index == parts.size()) return folder;
  if (auto exact = ExactEntry(folder, parts[index])) {
    if (auto found = FindExisting(*exact, parts, index + 1)) return found;
  }
  for (const std::filesystem::path& other : OtherCaseEntries(folder, parts[index])) {
    if (auto found = FindExisting(other, parts, index + 1)) return found;
  }
  return std::nullopt;
}

}  // namespace

void SetPathLogHook(PathLogHook hook) { g_LogHook.store(hook ? hook : &LogToStderr); }

PathResolver::PathResolver(std::filesystem::path root) : m_Root(std::move(root)) {}

bool PathResolver::IsAbsoluteName(std::string_view name) {
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
  return name.size() >= 2 && name[1] == ':';
}

const char* PathResolver::RefusalReason(std::string_view name) {
  if (IsAbsoluteName(name)) return "absolute name refused";
  for (std::string_view part : SplitName(name)) {
    // Refused wherever it stands, even in "a/../b", which would end up below the root again.
    if (part == "..") return "name leaves the data root";
  }
  return nullptr;
}

bool PathResolver::Admits(std::string_view name) {
  if (const char* reason = RefusalReason(name)) {
    LogRefusal(reason, name);
    return false;
  }
  // A name such as "" or "./" has no components and is turned down without a log line.
  return !SplitName(name).empty();
}

std::vector<std::string_view> PathResolver::SplitName(std::string_view name) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The bound is inclusive: for "a/" the last round starts at 2, the size, finds an empty part and
  // drops it. The parts are views into name and live only as long as its characters.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

std::optional<std::filesystem::path> PathResolver::Resolve(std::string_view name) const {
  return Walk(name, false);
}

std::optional<std::filesystem::path> PathResolver::ResolveForWriting(std::string_view name) const {
  return Walk(name, true);
}

std::optional<std::filesystem::path> PathResolver::Walk(std::string_view name,
                                                        bool allowMissing) const {
  if (!Admits(name)) return std::nullopt;
  std::vector<std::string_view> parts = SplitName(name);

  // The full search runs first for writing too, so an existing file is found under its own
  // spelling instead of gaining a twin in another case.
  if (auto found = FindExisting(m_Root, parts, 0)) return found;
  if (!allowMissing) return std::nullopt;

  // Follow the existing folders as far as they go, then take the rest as given.
  std::filesystem::path current = m_Root;
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    std::optional<std::filesystem::path> next = ExactEntry(current, parts[i]);
    if (!next) {
      std::vector<std::filesystem::path> others = OtherCaseEntries(current, parts[i]);
      if (others.empty()) break;
      // Byte order puts capitals first, so DATA is taken before Data. Unlike FindExisting, this
      // walk does not go back to try another entry.
      next = std::move(others.front());
    }
    current = std::move(*next);
  }
  // With only Data on disk, "data/save/a.txt" gives Data/save/a.txt; the folders are not created
  // here.
  for (; i < parts.size(); ++i) current /= std::string(parts[i]);
  return current;
}
