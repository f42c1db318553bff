/*
 * Loads the garden's fields, finds one by number and tests whether a box fits in it.
 */
#include "xml/GardenDesc.h"

bool LoadGardenDesc(TGardenDesc* out, const char* path, const VfsFileReader& vfs) {
  return ReadDescriptionFile(path, "garden", out, DescriptionSource::DiskThenVfs, vfs);
}

const TGardenField* FindGardenField(const TGardenDesc& garden, int n) {
  for (const TGardenField& field : garden.fields) {
    if (field.n == n) return &field;
  }
  return nullptr;
}

bool GardenFieldHolds(const TGardenField& field, float x, float y, float width, float height) {
  const TRECT& r = field.rect;
  // With left 100 and right 200, a box at x 150 fits at width 50 but not at 51.
  return static_cast<float>(r.left) <= x && static_cast<float>(r.top) <= y &&
         x + width <= static_cast<float>(r.right) && y + height <= static_cast<float>(r.bottom);
}
