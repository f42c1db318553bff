/*
 * Loads a text file of name = "value" entries and looks the values up by name. The constructor
 * copies the file's bytes and frees the resource before Parse appends entries in file order.
 * Lookup runs backwards, so a repeated name yields its last value.
 */
#include "engine/TextTable.h"

#include <string>

#include "engine/Engine_Impl.h"
#include "engine/ResourceDescriptors.h"

namespace {

constexpr std::string_view kHeader = "[ENGINESTRINGTABLE]";

// The C library's white space, without its locale.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

engTextTable::engTextTable(const char* fileName) : m_Engine(GetEngineInterface(ENGINE_VERSION)) {
  if (!fileName || !ResourceNameAllowed(*m_Engine, fileName)) return;
  uint32_t size = 0;
  void* data = m_Engine->Resource_Load(fileName, &size);
  if (!data) return;
  // The explicit size matters, as the loaded bytes are not assumed to end in a zero.
  const std::string text(static_cast<const char*>(data), size);
  m_Engine->Resource_Free(data);
  Parse(fileName, text);
}

engTextTable::~engTextTable() { m_Engine->Interface_Release(); }

const char* engTextTable::GetString(std::string_view name) const {
  for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
    if (it->name == name) return it->value.c_str();
  return nullptr;
}

void engTextTable::Parse(const char* fileName, std::string_view text) {
  // A zero byte ends the text as the end of the file does.
  if (size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  // The header must be the very first bytes; even a space before it refuses the file.
  if (!text.starts_with(kHeader)) {
    m_Engine->System_LogRefusal("String table %s has incorrect format.", fileName);
    return;
  }
  size_t pos = kHeader.size();

  auto skipSpace = [&] {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
  };

  for (;;) {
    skipSpace();
    if (pos >= text.size()) return;
    // A semicolon starts a comment only where an entry could begin; inside a name or a value it is
    // ordinary text.
    if (text[pos] == ';') {
      while (pos < text.size() && text[pos] != '\n') ++pos;
      continue;
    }

    const size_t nameStart = pos;
    while (pos < text.size() && text[pos] != '=' && !IsSpace(text[pos])) ++pos;
    // A name cut off by the end of the text is dropped without a log entry.
    if (pos >= text.size()) return;
    std::string name(text.substr(nameStart, pos - nameStart));

    // White space, line breaks included, may stand on both sides of the equals sign.
    skipSpace();
    if (pos >= text.size() || text[pos] != '=') {
      m_Engine->System_LogRefusal("String table %s has incorrect format.", fileName);
      return;
    }
    ++pos;
    skipSpace();
    if (pos >= text.size() || text[pos] != '"') {
      m_Engine->System_LogRefusal("String table %s has incorrect format.", fileName);
      return;
    }
    ++pos;

    std::string value;
    while (pos < text.size() && text[pos] != '"') {
      const char c = text[pos];
      if (c == '\n' || c == '\r') {
        // A line break inside a value becomes one space.
        skipSpace();
        while (!value.empty() && IsSpace(value.back())) value.pop_back();
        // Spaces around the break have been removed on both sides, so "one", a break and an
        // indented "two" join as "one two"; blank lines between them add nothing more.
        value += ' ';
        continue;
      }
      ++pos;
      if (c == '\\') {
        if (pos >= text.size()) break;
        const char next = text[pos++];
        // Only n has a special meaning after a backslash; any other character stands for itself,
        // which lets a value contain quotes and backslashes.
        value += next == 'n' ? '\n' : next;
        continue;
      }
      value += c;
    }
    // Reached also when the text ends before the closing quote, so such a value is kept as far as
    // it goes.
    m_Entries.push_back({std::move(name), std::move(value)});
    if (pos >= text.size()) return;
    ++pos;  // the closing quote
  }
}
