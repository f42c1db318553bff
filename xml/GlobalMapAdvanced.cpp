/*
 * Loads the map's looks and picks the one for a level.
 */
#include "xml/GlobalMapAdvanced.h"

bool LoadGlobalMapAdvanced(TGlobalMapAdvanced* out, const char* path, const VfsFileReader& vfs) {
  return ReadDescriptionFile(path, "Global_Map_Desc", out, DescriptionSource::DiskThenVfs, vfs);
}

const TElementGlobalMap* FindGlobalMapElement(const std::vector<TElementGlobalMap>& elements,
                                              int level) {
  for (const TElementGlobalMap& element : elements) {
    // With ranges 1 to 5 and 5 to 9, level 5 gives the first.
    if (element.min_level <= level && level <= element.max_level) return &element;
  }
  return nullptr;
}
