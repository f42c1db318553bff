// Look of the main map by the player's level: background, arrow position,
// level caption and movie, each given per range of levels
// ("Data/Scripts/Game/GlobalMap.xml", root "Global_Map_Desc").
#pragma once

#include <string>
#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/XmlBinding.h"

// One range of levels, both ends included (items "element").
struct TElementGlobalMap {
  int min_level = 0;
  int max_level = 0;
  std::string back_spt;
  engVector pos;
  std::string text;

  bool operator==(const TElementGlobalMap&) const = default;

  static void BindMembers(MemberTiXmlBinding<TElementGlobalMap>& b) {
    b.Required("min_level", &TElementGlobalMap::min_level);
    b.Required("max_level", &TElementGlobalMap::max_level);
    b.Optional("back_spt", &TElementGlobalMap::back_spt);
    b.Optional("pos", &TElementGlobalMap::pos);
    b.Optional("text", &TElementGlobalMap::text);
  }
};

struct TGlobalMapAdvanced {
  std::vector<TElementGlobalMap> BackGrounds;
  std::vector<TElementGlobalMap> Arrow_Pos;
  std::vector<TElementGlobalMap> Level_Text;
  std::vector<TElementGlobalMap> Movies;

  bool operator==(const TGlobalMapAdvanced&) const = default;

  static void BindMembers(MemberTiXmlBinding<TGlobalMapAdvanced>& b) {
    b.Required("BackGrounds", &TGlobalMapAdvanced::BackGrounds);
    b.Required("Arrow_Pos", &TGlobalMapAdvanced::Arrow_Pos);
    b.Required("Level_Text", &TGlobalMapAdvanced::Level_Text);
    b.Required("Movies", &TGlobalMapAdvanced::Movies);
  }
};

inline constexpr const char* kGlobalMapAdvancedPath = "Data/Scripts/Game/GlobalMap.xml";

// Disk, else the virtual file system; the root must be exactly
// "Global_Map_Desc". False when a member fails, keeping what was read.
[[nodiscard]] bool LoadGlobalMapAdvanced(TGlobalMapAdvanced* out,
                                         const char* path = kGlobalMapAdvancedPath,
                                         const VfsFileReader& vfs = kModuleVfs);

// The first element whose range holds level, in list order; null when none.
const TElementGlobalMap* FindGlobalMapElement(const std::vector<TElementGlobalMap>& elements,
                                              int level);
