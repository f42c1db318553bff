// Where a parameters document stops being taken. Its members are matched by
// position, so one out of order, unknown or failing to read leaves every
// later member at its default while the load still succeeds.
#pragma once

#include <string>

#include "xml/DescriptionFile.h"

// The tag of the first child of the parameters document at path that the
// read leaves untaken; empty when every child is taken or the document
// cannot be had.
[[nodiscard]] std::string UntakenGameParam(const char* path, const VfsFileReader& vfs = kModuleVfs);
