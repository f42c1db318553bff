/*
 * Fills a map of UTF-8 titles and values from XML and converts a value to UTF-16 only when it is
 * looked up.
 */
#include "engine/TranslationTable.h"

#include <tinyxml.h>

#include "engine/TextConvert.h"
#include "engine/XmlText.h"

CTranslationTable g_Translations;

bool CTranslationTable::Load() {
  TiXmlDocument document;
  if (!LoadXmlFromPack("Data/Scripts/System/Translate.xml", document)) return false;
  return Load(document);
}

bool CTranslationTable::Load(const TiXmlDocument& document) {
  const TiXmlElement* root = document.FirstChildElement("Translates");
  if (!root) return false;
  for (const TiXmlElement* word = root->FirstChildElement("Word"); word;
       word = word->NextSiblingElement("Word")) {
    const TiXmlElement* title = word->FirstChildElement("title");
    const TiXmlElement* value = word->FirstChildElement("value");
    // GetText gives null for an element without text, so a word lacking either part is skipped and
    // the rest still load.
    if (!title || !value || !title->GetText() || !value->GetText()) continue;
    // A later word with the same title replaces the earlier value, and a second Load adds to the
    // entries already held.
    m_Entries.insert_or_assign(title->GetText(), value->GetText());
  }
  return true;
}

std::u16string CTranslationTable::Translate(std::string_view title) const {
  std::u16string wide;
  if (auto found = m_Entries.find(title); found != m_Entries.end()) {
    Utf8ToWide(found->second, wide);
  }
  return wide;
}
