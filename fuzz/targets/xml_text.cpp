// The XML text helpers and the engine's XML readers. The text is parsed as a
// data file and as a saved text; the nesting bound is checked against the
// parser: a text it lets through never nests deeper in the parsed document
// (where an element that closes itself adds a level of its own).
// The document then feeds the translation table, the localization and the
// render-target list.
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Localization.h"
#include "engine/RenderTargetList.h"
#include "engine/TranslationTable.h"
#include "engine/XmlNesting.h"
#include "engine/XmlText.h"
#include "support/FuzzEngine.h"
#include "support/FuzzTarget.h"

namespace {

void Quiet(const char*) {}

int Depth(const TiXmlNode& node) {
  int deepest = 0;
  for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
    if (child->ToElement()) deepest = std::max(deepest, Depth(*child));
  return node.ToElement() ? deepest + 1 : deepest;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  SetXmlLogHook(&Quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzSplit input(data, size);
  const std::string text(reinterpret_cast<const char*>(input.rest), input.restSize);
  const int limit = 1 + input.selector % 16;

  // The bound never lets through what the parser nests deeper.
  TiXmlDocument bounded;
  if (ParseXmlText(text.c_str(), bounded, limit) || !bounded.Error()) {
    if (Depth(bounded) > limit + 1) std::abort();
  }
  if (XmlNestingWithin(text.c_str(), limit)) {
    TiXmlDocument any;
    (void)ParseXmlText(text.c_str(), any, 1 << 20);
    if (Depth(any) > limit + 1) std::abort();
  }

  TiXmlDocument document;
  if (!ParseXmlData("fuzz.xml", text.c_str(), document, XmlPartial::Keep)) return 0;
  std::unique_ptr<char[]> printed;
  (void)XmlDocumentToText(document, printed);

  CTranslationTable translations;
  if (translations.Load(document)) (void)translations.Translate("a");
  CLocalization localization;
  localization.Load(document);
  (void)localization.GetText("a");
  CRenderTargetList targets;
  (void)targets.Load(document);
  return 0;
}
