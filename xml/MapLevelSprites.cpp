/*
 * Reads a location's extra map sprites, trying the disk first.
 */
#include "xml/MapLevelSprites.h"

bool LoadMapLevelSprites(TMapLevelSprites* out, const char* path, const VfsFileReader& vfs) {
  return ReadDescriptionFile(path, "map_level_sprites", out, DescriptionSource::DiskThenVfs, vfs);
}
