// What the books and notes share: reading a data file's text through the
// file system module, and names taken from data files that must stay below
// the data root before anything is loaded by them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class engResourceSet;

// The whole file through the file system module; false when it cannot.
[[nodiscard]] bool ReadBookText(const char* path, std::string& text);
// A name a data file gives: below the data root (ResolveDataPath).
[[nodiscard]] bool IsDataName(std::string_view name);
// A resource set on the script, or null for a name that is not a data name.
std::unique_ptr<engResourceSet> MakeBookResources(const std::string& script);
