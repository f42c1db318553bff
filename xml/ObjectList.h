// Object lists: a location's "Objects.xml", the instruments list and the
// global-object list, each a root "Objects" whose "Object" children name one
// description file each.
#pragma once

#include <string>
#include <vector>

#include "xml/DescriptionFile.h"

inline constexpr const char* kObjectListRoot = "Objects";
inline constexpr const char* kObjectListItem = "Object";
inline constexpr const char* kInstrumentsListFile = "Data/Scripts/Objects/Instruments.xml";

// Reads a list through the virtual file system into names, in document
// order: the text of every "Object" child that has text. The names come from
// data, so one that would lead outside the data root (absolute, drive or
// "..") is left out. False, with names empty, when the file is missing or
// its root is not exactly "Objects".
[[nodiscard]] bool ReadObjectList(const char* path, std::vector<std::string>* names,
                                  const VfsFileReader& vfs = kModuleVfs);
