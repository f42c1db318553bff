/*
 * Reads the laboratory description from disk first, accepting any root name.
 */
#include "xml/LaboratoryDesc.h"

bool LoadLaboratoryDesc(TLaboratoryDesc* out, const char* path, const VfsFileReader& vfs) {
  return ReadDescriptionFile(path, nullptr, out, DescriptionSource::DiskThenVfs, vfs);
}
