/*
 * Adapts the file service's lookup to a bool; out stays untouched on refusal.
 */
#include "xml/DataPath.h"

#include <filesystem>
#include <optional>

bool ResolveDataPath(std::string_view name, std::string& out) {
  std::optional<std::filesystem::path> path = ProgramDataFiles().FindForWriting(name);
  if (!path) return false;
  out = path->string();
  return true;
}
