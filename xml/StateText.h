// Mini-game state texts: a declaration and one root "Serialize" holding the
// state record, printed with four blanks of indentation. A state is read
// back only as a whole.
#pragma once

#include <memory>
#include <string>

#include "xml/DescriptionFile.h"
#include "xml/ScalarText.h"
#include "xml/XmlBinding.h"

// Root element name of every state text.
inline constexpr const char* kStateRootName = "Serialize";

// A document holding the declaration (version "1.0") and an empty root.
std::unique_ptr<TiXmlDocument> NewStateDocument(TiXmlElement*& root);
// The document as text: four blanks per level, a line break after each node.
std::string PrintStateDocument(const TiXmlDocument& document);
// The root of a parsed state text, or null when the text is null, nests
// deeper than maxDepth, does not parse, or its first element is not exactly
// "Serialize".
[[nodiscard]] const TiXmlElement* ParseStateText(const char* text, TiXmlDocument& document,
                                                 int maxDepth = kMaxXmlNesting);

// The state's text; empty (which no reader takes) when a member could not be
// written. Floats are written so that they read back exactly.
template <class T>
[[nodiscard]] std::string WriteStateText(const T& state) {
  const ShortestFloatText exactFloats;
  TiXmlElement* root = nullptr;
  std::unique_ptr<TiXmlDocument> document = NewStateDocument(root);
  if (!GetBinding<T>()->WriteXml(root, state, TBindParams{})) return {};
  return PrintStateDocument(*document);
}

// Replaces *state only when the whole text was read; otherwise *state is
// left untouched and false returned.
template <class T>
[[nodiscard]] bool ReadStateText(const char* text, T* state) {
  TiXmlDocument document;
  const TiXmlElement* root = ParseStateText(text, document);
  if (!root) return false;
  T fresh{};
  if (!ReadFromElement(*root, &fresh)) return false;
  *state = std::move(fresh);
  return true;
}
