// Reading and writing keys of an ini-style profile file: "[section]" lines
// followed by "key=value" lines; sections and keys match ignoring ASCII case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The key's value (blanks around it and one pair of enclosing quotes
// removed), or nothing when the file, section or key is missing.
[[nodiscard]] std::optional<std::string> ReadProfileString(const std::string& path,
                                                           std::string_view section,
                                                           std::string_view key);

// Sets the key, adding the section and the key where missing; a null value
// removes the key. The file is replaced whole by the crash-safe writer, so a
// failed write or a crash leaves the old one. False when the file cannot be
// written.
[[nodiscard]] bool WriteProfileString(const std::string& path, std::string_view section,
                                      std::string_view key, const char* value);
