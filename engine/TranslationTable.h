// The system texts of "Data/Scripts/System/Translate.xml", looked up by title;
// a title the table does not hold gives the empty text.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

class TiXmlDocument;

class CTranslationTable {
 public:
  // Adds the words of the translation file (read through the virtual file
  // system); false when it is missing, does not parse whole or has no
  // "Translates" root.
  [[nodiscard]] bool Load();
  // Adds the words of an already parsed document; false without the root.
  [[nodiscard]] bool Load(const TiXmlDocument& document);

  std::u16string Translate(std::string_view title) const;

 private:
  std::map<std::string, std::string, std::less<>> m_Entries;  // UTF-8 title to UTF-8 value
};

extern CTranslationTable g_Translations;
