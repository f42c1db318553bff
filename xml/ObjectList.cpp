/*
 * Turns a list document into description file names, emptying the output first so a failed load
 * leaves nothing behind, and skipping unusable items instead of failing the list.
 */
#include "xml/ObjectList.h"

#include <cstring>

#include "xml/DataPath.h"

bool ReadObjectList(const char* path, std::vector<std::string>* names, const VfsFileReader& vfs) {
  if (!names) return false;
  names->clear();
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::VfsOnly, vfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, kObjectListRoot);
  if (!root) return false;
  for (const TiXmlElement* item = root->FirstChildElement(kObjectListItem); item;
       item = item->NextSiblingElement(kObjectListItem)) {
    const char* text = item->GetText();
    if (!text || !*text) continue;
    std::string resolved;
    // Resolving serves only as a test; the list keeps the text as written.
    if (!ResolveDataPath(text, resolved)) continue;
    names->emplace_back(text);
  }
  return true;
}
