/*
 * Reads one global object's file, refusing a null target before any reading.
 */
#include "xml/GlobalObject.h"

bool ReadGlobalObjectFile(const char* path, TGlobalObject* object, const VfsFileReader& vfs) {
  if (!object) return false;
  return ReadDescriptionFile(path, kGlobalObjectRoot, object, DescriptionSource::DiskThenVfs, vfs);
}
