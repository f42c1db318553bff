/*
 * Loads the two kinds of room file through one shared reader; they differ in root name and record
 * type.
 */
#include "xml/GlobalMapDesc.h"

bool LoadGlobalMapLocations(TGlobalMapDesc* out, const char* path, const VfsFileReader& vfs) {
  return ReadDescriptionFile(path, "Room", out, DescriptionSource::DiskThenVfs, vfs);
}

bool LoadGlobalRoomDesc(TGlobalRoomDesc* out, const char* path, const VfsFileReader& vfs) {
  return ReadDescriptionFile(path, "map", out, DescriptionSource::DiskThenVfs, vfs);
}
