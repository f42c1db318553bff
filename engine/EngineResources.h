// Resource area of the engine object: attached packs, the one file search,
// and the buffers whose text the resource and ini operations hand out.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/PackIndex.h"

// One attached zip pack.
struct engPackEntry {
  std::string path;                  // full path, upper-cased: what attach and remove compare
  std::unique_ptr<PackIndex> index;  // opened and indexed once, when attached
};

// One entry of the open file search.
struct engSearchEntry {
  std::string name;
  bool folder = false;
};

struct engResourceArea {
  std::string pathBuffer;           // result of Resource_MakePath
  std::string iniStringBuffer;      // result of Ini_GetString
  std::vector<engPackEntry> packs;  // most recently attached first

  // The search shared by Resource_EnumFiles and Resource_EnumFolders.
  bool searchOpen = false;
  std::vector<engSearchEntry> searchEntries;
  size_t searchNext = 0;
  std::string searchName;  // the name last returned
};
