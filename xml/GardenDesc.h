// Garden fields in which bought shop articles are placed
// ("Data/Scripts/Shoping/Garden.xml", root "garden").
#pragma once

#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/XmlBinding.h"

// Items "field".
struct TGardenField {
  int n = 0;
  TRECT rect;

  bool operator==(const TGardenField&) const = default;

  static void BindMembers(MemberTiXmlBinding<TGardenField>& b) {
    b.Required("n", &TGardenField::n);
    b.Required("rect", &TGardenField::rect);
  }
};

struct TGardenDesc {
  std::vector<TGardenField> fields;

  bool operator==(const TGardenDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TGardenDesc>& b) {
    b.Required("fields", &TGardenDesc::fields);
  }
};

inline constexpr const char* kGardenPath = "Data/Scripts/Shoping/Garden.xml";

// Disk, else the virtual file system; the root must be exactly "garden".
// False when a member fails, keeping what was read.
[[nodiscard]] bool LoadGardenDesc(TGardenDesc* out, const char* path = kGardenPath,
                                  const VfsFileReader& vfs = kModuleVfs);

// The first field numbered n; null when none is.
const TGardenField* FindGardenField(const TGardenDesc& garden, int n);

// Whether a box at (x, y) of the given size lies inside the field's rect;
// touching its edges from inside is inside.
bool GardenFieldHolds(const TGardenField& field, float x, float y, float width, float height);
