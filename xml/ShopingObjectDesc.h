// Shop articles: one description file per article, listed by
// "Data/Scripts/Shoping/Purchases.xml"; their sprites come from the shop's
// resource script "Data/Scripts/Shoping/Purchases.res".
#pragma once

#include <functional>
#include <map>
#include <string>

#include "xml/DescriptionFile.h"
#include "xml/XmlBinding.h"

class engQuadSprite;

struct TShopingObjectDesc {
  std::string name;
  std::string name_desc;
  std::string sprite;
  std::string sprite_icon;
  engQuadSprite* sprite_handle = nullptr;  // runtime: resolved sprite
  engQuadSprite* icon_handle = nullptr;    // runtime: resolved icon
  int price = 0;
  int shop_cnt = 0;
  int category = 0;
  int runtime_value_1 = 0;  // runtime
  int runtime_value_2 = 0;  // runtime

  bool operator==(const TShopingObjectDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TShopingObjectDesc>& b) {
    b.Required("name", &TShopingObjectDesc::name);
    b.Required("name_desc", &TShopingObjectDesc::name_desc);
    b.Required("sprite", &TShopingObjectDesc::sprite);
    b.Required("sprite_icon", &TShopingObjectDesc::sprite_icon);
    b.Required("price", &TShopingObjectDesc::price);
    b.Required("category", &TShopingObjectDesc::category);
    b.Required("shop_cnt", &TShopingObjectDesc::shop_cnt);
  }
};

inline constexpr const char* kShopArticleListPath = "Data/Scripts/Shoping/Purchases.xml";
inline constexpr const char* kShopResourcesPath = "Data/Scripts/Shoping/Purchases.res";

// A sprite of the shop's resource script by name; null when it lacks it.
using ShopSpriteLookup = std::function<engQuadSprite*(const std::string& name)>;

// The articles by name, as the shop keeps them.
using ShopArticles = std::map<std::string, TShopingObjectDesc>;

// An article has a name and at least one sprite name.
bool HasShopArticleNames(const TShopingObjectDesc& article);

// Empties articles, then reads the list and every article file it names
// through the virtual file system only. An article is kept, under its name,
// when it has its names and the lookup finds both its sprite and its icon,
// which become its resolved sprites; without a lookup (no resource script)
// none is kept. A later article of the same name replaces an earlier one.
void LoadShopArticles(ShopArticles* articles, const ShopSpriteLookup& lookup,
                      const char* listPath = kShopArticleListPath,
                      const VfsFileReader& vfs = kModuleVfs);
