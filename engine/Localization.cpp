/*
 * Builds a table of UTF-16 texts keyed by token checksum and answers lookups from it. The
 * constructor fills the checksum table, which GetKey then uses for both storing and finding.
 * Parsing and hashing run outside the lock, which covers just the swap and the search.
 */
#include "engine/Localization.h"

#include <tinyxml.h>

#include "engine/TextConvert.h"
#include "engine/XmlText.h"
#include "platform/modules/VfsModule.h"

CLocalization g_Localization;

CLocalization::CLocalization() {
  for (uint32_t i = 0; i < m_CrcTable.size(); ++i) {
    uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
    m_CrcTable[i] = value;
  }
}

uint32_t CLocalization::GetKey(const char* token) const {
  // The register is kept complemented, hence no start or final inversion and
  // the constant on every step.
  uint32_t value = 0;
  for (const char* p = token; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    // Complementing the register flips the table index by 0xFF and the top byte of the shifted
    // value: 0xFF000000 ^ m_CrcTable[0xFF] (0x2D02EF8D) = 0xD202EF8D.
    value = (value >> 8) ^ m_CrcTable[(byte ^ value) & 0xFF] ^ 0xD202EF8Du;
  }
  return value;
}

void CLocalization::Load(const char* path) {
  TiXmlDocument document;
  if (!path || !g_VfsModule || !LoadXmlFromPack(path, document)) {
    // A failed load clears the previous location's texts instead of keeping them.
    Replace({});
    return;
  }
  Load(document);
}

void CLocalization::Load(const TiXmlDocument& document) {
  Entries entries;
  const TiXmlElement* root = document.FirstChildElement("Localization");
  for (const TiXmlElement* element = root ? root->FirstChildElement("Element") : nullptr; element;
       element = element->NextSiblingElement("Element")) {
    const TiXmlElement* token = element->FirstChildElement("Token");
    const TiXmlElement* text = element->FirstChildElement("Text");
    if (!token || !text || !token->GetText() || !text->GetText()) continue;
    std::u16string wide;
    Utf8ToWide(text->GetText(), wide);
    // When a token occurs twice, the later element wins.
    entries[GetKey(token->GetText())] = std::move(wide);
  }
  Replace(std::move(entries));
}

void CLocalization::Replace(Entries entries) {
  std::lock_guard lock(m_Lock);
  // The old table leaves in the parameter, which is destroyed after the lock is released.
  m_Entries.swap(entries);
}

std::u16string CLocalization::GetText(const char* token) const {
  if (!token) return {};
  const uint32_t key = GetKey(token);
  {
    std::lock_guard lock(m_Lock);
    // The text is copied while the lock is held, since a swap could free the entry afterwards.
    if (auto found = m_Entries.find(key); found != m_Entries.end()) return found->second;
  }
  std::u16string wide;
  Utf8ToWide(token, wide);
  return wide;
}
