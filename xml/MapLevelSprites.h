// Extra sprites drawn on a location's map picture (root
// "map_level_sprites"; the file is named by the location record).
#pragma once

#include <string>
#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/XmlBinding.h"

class engQuadSprite;

// Items "level_sprite".
struct TLevelSprite {
  engQuadSprite* sprite_handle = nullptr;  // runtime: resolved by name after reading
  std::string spt_name;
  engVector coord;

  bool operator==(const TLevelSprite&) const = default;

  static void BindMembers(MemberTiXmlBinding<TLevelSprite>& b) {
    b.Required("spt_name", &TLevelSprite::spt_name);
    b.Required("coord", &TLevelSprite::coord);
  }
};

struct TMapLevelSprites {
  std::vector<TLevelSprite> map_level_sprites_array;

  bool operator==(const TMapLevelSprites&) const = default;

  static void BindMembers(MemberTiXmlBinding<TMapLevelSprites>& b) {
    b.Required("map_level_sprites_array", &TMapLevelSprites::map_level_sprites_array);
  }
};

// Disk, else the virtual file system; the root must be exactly
// "map_level_sprites". False when a member fails, keeping what was read.
// Sprites are resolved by the caller, which knows the resource set.
[[nodiscard]] bool LoadMapLevelSprites(TMapLevelSprites* out, const char* path,
                                       const VfsFileReader& vfs = kModuleVfs);
