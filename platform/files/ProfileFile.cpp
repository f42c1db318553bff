/*
 * Reads and edits an ini-style file as a list of text lines. Both calls load the whole file,
 * locate the first matching section and look for the first matching key in its body, so later
 * duplicates of either are ignored. A write changes that list and hands the joined text to
 * WriteFileSafely, which keeps comments and unrelated lines in place. No lock spans the read and
 * the write, so callers changing the same file must take turns.
 */
#include "platform/files/ProfileFile.h"

#include <cstdint>
#include <fstream>
#include <span>
#include <vector>

#include "platform/files/SafeFile.h"
#include "platform/text/AsciiCase.h"

namespace {

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Section name of a "[name]" line, or nothing for other lines.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  // Text after the bracket is ignored: "[ Video ] x" names the section "Video".
  size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// True for a "key=value" line of that key; value receives the raw text.
bool IsKeyLine(std::string_view line, std::string_view key, std::string_view* value = nullptr) {
  std::string_view trimmed = Trim(line);
  // A ';' starts a comment line, so ";mode=1" is not taken for a key.
  if (trimmed.empty() || trimmed.front() == ';') return false;
  // Only the first '=' splits, so "args=a=b" has the value "a=b".
  size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return false;
  if (!EqualsIgnoringAsciiCase(Trim(trimmed.substr(0, equals)), key)) return false;
  if (value) *value = trimmed.substr(equals + 1);
  return true;
}

std::vector<std::string> ReadLines(const std::string& path, bool* exists = nullptr) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  if (exists) *exists = static_cast<bool>(in);
  std::string line;
  while (std::getline(in, line)) {
    // Dropping the '\r' of a CRLF ending here means that WriteProfileString saves such a file with
    // plain '\n' endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// Finds [first, end) of the section's body lines; false when absent.
bool FindSection(const std::vector<std::string>& lines, std::string_view section, size_t& first,
                 size_t& end) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::optional<std::string_view> name = SectionOf(lines[i]);
    if (!name || !EqualsIgnoringAsciiCase(*name, section)) continue;
    first = i + 1;
    end = first;
    while (end < lines.size() && !SectionOf(lines[end])) ++end;
    return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> ReadProfileString(const std::string& path, std::string_view section,
                                             std::string_view key) {
  std::vector<std::string> lines = ReadLines(path);
  size_t first = 0, end = 0;
  if (!FindSection(lines, section, first, end)) return std::nullopt;
  for (size_t i = first; i < end; ++i) {
    std::string_view value;
    if (!IsKeyLine(lines[i], key, &value)) continue;
    value = Trim(value);
    // The length test keeps a lone quote character from serving as both ends. Two quotes with
    // nothing between them give an empty value, not a missing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        const char* value) {
  std::vector<std::string> lines = ReadLines(path);
  std::string entry;
  if (value) {
    entry.append(key).append("=").append(value);
  }

  size_t first = 0, end = 0;
  if (!FindSection(lines, section, first, end)) {
    // There is nothing to remove, which counts as success and leaves the file untouched.
    if (!value) return true;
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    std::string header(1, '[');
    header.append(section).push_back(']');
    lines.push_back(std::move(header));
    lines.push_back(entry);
  } else {
    // The value end stands for a key not found, as no body line has that index.
    size_t found = end;
    for (size_t i = first; i < end; ++i) {
      if (IsKeyLine(lines[i], key)) {
        found = i;
        break;
      }
    }
    if (found != end) {
      if (value)
        lines[found] = entry;
      else
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
    } else {
      if (!value) return true;
      // After the section's last non-blank line, before blanks that part it
      // from the next section.
      size_t at = end;
      while (at > first && Trim(lines[at - 1]).empty()) --at;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
  }

  std::string text;
  for (const std::string& line : lines) text.append(line).push_back('\n');
  return WriteFileSafely(path,
                         std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
