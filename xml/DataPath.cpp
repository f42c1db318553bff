#include "xml/DataPath.h"

bool ResolveDataPath(std::string_view name, std::string& out) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // drive-qualified name
  std::string resolved;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") {
      if (!resolved.empty()) resolved += '/';
      resolved += part;
    }
    start = end + 1;
  }
  if (resolved.empty()) return false;
  out = std::move(resolved);
  return true;
}
