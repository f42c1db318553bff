#include "engine/XmlNesting.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

bool StartsWith(const char* p, const char* prefix) {
  return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

bool StartsWithNoCase(const char* p, const char* prefix) {
  for (; *prefix; ++p, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*p)) != *prefix) return false;
  return true;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// One character of a text or a quoted value, as the parser steps over it:
// a byte, or in UTF-8 the whole sequence its first byte announces, even when
// that swallows markup. Never past the terminating zero.
const char* Step(const char* p, bool utf8) {
  const int length = utf8 ? TiXmlBase::utf8ByteTable[static_cast<unsigned char>(*p)] : 1;
  for (int i = 1; i < length; ++i)
    if (!p[i]) return p + i;
  return p + (length > 0 ? length : 1);
}

// Blanks, and in UTF-8 the byte-order marks the parser takes for blanks.
const char* SkipBlanks(const char* p, bool utf8) {
  for (;;) {
    if (utf8 && (StartsWith(p, "\xEF\xBB\xBF") || StartsWith(p, "\xEF\xBF\xBE") ||
                 StartsWith(p, "\xEF\xBF\xBF"))) {
      p += 3;
    } else if (*p && IsBlank(*p)) {
      ++p;
    } else {
      return p;
    }
  }
}

// Past the first `end` at or after p, or at the terminating zero.
const char* SkipPast(const char* p, const char* end) {
  const char* found = std::strstr(p, end);
  return found ? found + std::strlen(end) : p + std::strlen(p);
}

// p is just after the '<' of a tag. Returns the position after its closing
// '>' (or the end of the text) and whether the tag closes itself; null when
// a '<' stands in the tag outside a quoted value. Quoted values may hold
// '<', '>' and "/>", and are stepped through as the parser reads them.
const char* SkipTag(const char* p, bool utf8, bool& selfClosing) {
  char previous = 0;
  char quote = 0;
  while (*p) {
    const char c = *p;
    if (quote) {
      if (c == quote) {
        quote = 0;
        ++p;
      } else {
        p = Step(p, utf8);
      }
      continue;
    }
    if (c == '<') return nullptr;
    if (c == '"' || c == '\'') {
      quote = c;
      previous = c;
    } else if (c == '>') {
      selfClosing = previous == '/';
      return p + 1;
    } else if (!IsBlank(c)) {
      previous = c;
    }
    ++p;
  }
  return p;
}

// One attribute of a declaration as the parser reads it: a name, '=' and a
// quoted or bare value. Null where the parser stops with an error; `clear`
// is false when the value holds an entity (which the parser decodes).
const char* SkipDeclarationAttribute(const char* p, bool utf8, std::string& value, bool& clear) {
  const auto u = [](char c) { return static_cast<unsigned char>(c); };
  if (!(u(*p) >= 127 || std::isalpha(u(*p)) || *p == '_')) return nullptr;
  while (*p && (u(*p) >= 127 || std::isalnum(u(*p)) || std::strchr("_-.:", *p))) ++p;
  p = SkipBlanks(p, utf8);
  if (*p != '=') return nullptr;
  p = SkipBlanks(p + 1, utf8);
  if (!*p) return nullptr;
  value.clear();
  clear = true;
  if (*p == '"' || *p == '\'') {
    const char quote = *p++;
    while (*p && *p != quote) {
      const char* next = Step(p, utf8);
      value.append(p, next);
      if (*p == '&') clear = false;
      p = next;
    }
    return *p ? p + 1 : p;
  }
  while (*p && !IsBlank(*p) && *p != '/' && *p != '>') {
    if (*p == '"' || *p == '\'') return nullptr;
    value += *p++;
  }
  return p;
}

// What a declaration's encoding makes the parser read next.
enum class Declared { Utf8, Bytes, Unclear };

// p is just after "<?xml". Returns the position after the declaration, or
// null where the parser stops. `declared` tells whether the encoding it
// names makes the parser read the rest as UTF-8 (none named does), or that
// this is unclear.
const char* SkipDeclaration(const char* p, bool utf8, Declared& declared) {
  declared = Declared::Utf8;
  while (*p) {
    if (*p == '>') return p + 1;
    p = SkipBlanks(p, utf8);
    const bool version = StartsWithNoCase(p, "version");
    const bool encoding = !version && StartsWithNoCase(p, "encoding");
    if (version || encoding || StartsWithNoCase(p, "standalone")) {
      std::string value;
      bool clear = true;
      p = SkipDeclarationAttribute(p, utf8, value, clear);
      if (!p) return nullptr;
      if (encoding) {
        const bool named8 = value.empty() || StartsWithNoCase(value.c_str(), "utf-8") ||
                            StartsWithNoCase(value.c_str(), "utf8");
        declared = !clear ? Declared::Unclear : named8 ? Declared::Utf8 : Declared::Bytes;
      }
    } else {
      while (*p && *p != '>' && !IsBlank(*p)) ++p;
    }
  }
  return nullptr;
}

// Whether the parser takes "<c" for an element.
bool OpensElement(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 127 || std::isalpha(u) || c == '_';
}

// How the parser steps through texts after the document's first
// declaration: as that declaration says, or forced one way.
enum class AfterDeclaration { AsDeclared, Bytes, Utf8 };

bool ScanWithin(const char* text, int maxDepth, AfterDeclaration after) {
  // A byte-order mark makes the whole document UTF-8; otherwise the parser
  // reads bytes up to the first declaration, which decides the rest.
  bool utf8 = StartsWith(text, "\xEF\xBB\xBF");
  bool decided = utf8;
  int depth = 0;
  const char* p = text;
  while (*p) {
    if (*p != '<') {
      p = Step(p, utf8);
      continue;
    }
    bool selfClosing = false;
    if (StartsWith(p, "<!--")) {
      p = SkipPast(p + 4, "-->");
    } else if (StartsWith(p, "<![CDATA[")) {
      p = SkipPast(p + 9, "]]>");
    } else if (StartsWithNoCase(p, "<?xml")) {
      Declared declared = Declared::Utf8;
      p = SkipDeclaration(p + 5, utf8, declared);
      if (!p) return true;  // the parser stops at this declaration
      if (depth == 0 && !decided) {
        decided = true;
        if (after == AfterDeclaration::AsDeclared && declared == Declared::Unclear) {
          return ScanWithin(text, maxDepth, AfterDeclaration::Bytes) &&
                 ScanWithin(text, maxDepth, AfterDeclaration::Utf8);
        }
        utf8 =
            after == AfterDeclaration::AsDeclared ? declared == Declared::Utf8
                                                 : after == AfterDeclaration::Utf8;
      }
    } else if (p[1] == '/' && depth > 0) {
      p = SkipTag(p + 2, utf8, selfClosing);
      if (!p) return false;
      --depth;
    } else if (OpensElement(p[1])) {
      p = SkipTag(p + 1, utf8, selfClosing);
      if (!p) return false;
      if (!selfClosing && ++depth > maxDepth) return false;
    } else {
      // "<!", "<?", a stray end tag and the like: the parser reads them up
      // to the next '>' as unknown nodes.
      p = SkipPast(p + 1, ">");
    }
  }
  return true;
}

}  // namespace

bool XmlNestingWithin(const char* text, int maxDepth) {
  return !text || ScanWithin(text, maxDepth, AfterDeclaration::AsDeclared);
}
