#include "xml/MiniGameState.h"

#include <cctype>

namespace {

// p is just after the '<' of a tag. Returns the position after its closing
// '>' and whether the tag closes itself; null when the text ends first or a
// '<' comes before the end, so that no skipped stretch can hide markup.
// Quoted attribute values may hold '>' and "/>".
const char* SkipTag(const char* p, bool& selfClosing) {
  char previous = 0;
  char quote = 0;
  for (; *p; ++p) {
    char c = *p;
    if (c == '<') return nullptr;
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
      previous = c;
    } else if (c == '>') {
      selfClosing = previous == '/';
      return p + 1;
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      previous = c;
    }
  }
  return nullptr;
}

}  // namespace

// Every '<' of the text is looked at, and the depth counted here never falls
// below the parser's: every element the parser could open counts, and a
// level is given back only at an end tag. Comments, CDATA and document
// types have their own end rules and never appear in a state text, so such
// texts are refused.
bool StateTextNestingWithin(const char* text, int maxDepth) {
  int depth = 0;
  const char* p = text;
  while (*p) {
    if (*p != '<') {
      ++p;
      continue;
    }
    char next = p[1];
    if (next == '!') return false;
    bool selfClosing = false;
    p = SkipTag(p + 1, selfClosing);
    if (!p) return false;
    if (next == '/') {
      if (depth > 0) --depth;
    } else if (next != '?' && !selfClosing && ++depth > maxDepth) {
      return false;
    }
  }
  return true;
}

bool StateListsWithin(const TiXmlElement& root, std::size_t maxItems) {
  std::size_t count = 0;
  for (const TiXmlElement* child = root.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    if (++count > maxItems) return false;
  }
  // Recursion is bounded by the nesting checked before parsing.
  for (const TiXmlElement* child = root.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    if (!StateListsWithin(*child, maxItems)) return false;
  }
  return true;
}
