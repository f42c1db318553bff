/*
 * Builds, prints and parses the state document. The root pointers it hands out belong to the
 * document, so they are valid only while it lives.
 */
#include "xml/StateText.h"

#include <cstring>

#include "engine/XmlText.h"

std::unique_ptr<TiXmlDocument> NewStateDocument(TiXmlElement*& root) {
  auto document = std::make_unique<TiXmlDocument>();
  // LinkEndChild takes ownership of the node, hence the release.
  document->LinkEndChild(std::make_unique<TiXmlDeclaration>("1.0", "", "").release());
  root =
      document->LinkEndChild(std::make_unique<TiXmlElement>(kStateRootName).release())->ToElement();
  return document;
}

std::string PrintStateDocument(const TiXmlDocument& document) {
  std::unique_ptr<char[]> text;
  XmlDocumentToText(document, text);
  return text.get();
}

const TiXmlElement* ParseStateText(const char* text, TiXmlDocument& document, int maxDepth) {
  if (!text || !ParseXmlText(text, document, maxDepth)) return nullptr;
  const TiXmlElement* root = document.FirstChildElement();
  // Case matters here, unlike for member tags: "serialize" gives null.
  if (!root || std::strcmp(root->Value(), kStateRootName) != 0) return nullptr;
  return root;
}
