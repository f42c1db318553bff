// Parsing fixtures and printing elements for the binding tests.
#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "xml/XmlBinding.h"

// Parses text and hands back its first element; fails the test on a parse error.
inline const TiXmlElement& ParseRoot(TiXmlDocument& document, const std::string& text) {
  document.Parse(text.c_str());
  EXPECT_FALSE(document.Error()) << document.ErrorDesc() << " in " << text;
  static const TiXmlElement kEmpty("empty");
  const TiXmlElement* root = document.FirstChildElement();
  return root ? *root : kEmpty;
}

// The element printed without indentation or line breaks.
inline std::string Compact(const TiXmlNode& node) {
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  node.Accept(&printer);
  return printer.Str();
}

// Writes value into an element named name with its binding and prints it.
template <class T>
std::string WriteCompact(const T& value, const char* name = "r") {
  TiXmlElement element(name);
  EXPECT_TRUE(GetBinding<T>()->WriteXml(&element, value, TBindParams{}));
  return Compact(element);
}

// Reads value from the given text's root with its binding.
template <class T>
bool ReadText(const std::string& text, T* value) {
  TiXmlDocument document;
  const TiXmlElement& root = ParseRoot(document, text);
  return GetBinding<T>()->ReadXml(root, value, TBindParams{});
}
