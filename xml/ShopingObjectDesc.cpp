/*
 * Fills a collection of shop articles, keyed by name, from a list document whose items each point
 * to an article file. An article that fails to load, lacks names or has a sprite the lookup cannot
 * supply is skipped, and the rest still load.
 */
#include "xml/ShopingObjectDesc.h"

#include <memory>

// One sprite name is enough to pass here, but LoadShopArticles still needs a handle for both.
bool HasShopArticleNames(const TShopingObjectDesc& article) {
  return !article.name.empty() && (!article.sprite.empty() || !article.sprite_icon.empty());
}

void LoadShopArticles(ShopArticles* articles, const ShopSpriteLookup& lookup, const char* listPath,
                      const VfsFileReader& vfs) {
  articles->clear();
  std::unique_ptr<TiXmlDocument> list =
      LoadDescriptionDocument(listPath, DescriptionSource::VfsOnly, vfs);
  if (!list) return;
  const TiXmlElement* objects = list->FirstChildElement("Objects");
  if (!objects) return;
  for (const TiXmlElement* object = objects->FirstChildElement("Object"); object;
       object = object->NextSiblingElement("Object")) {
    std::unique_ptr<TiXmlDocument> file =
        LoadDescriptionDocument(object->GetText(), DescriptionSource::VfsOnly, vfs);
    if (!file) continue;
    const TiXmlElement* root = DescriptionRoot(*file, nullptr);
    if (!root) continue;
    TShopingObjectDesc article;
    // An article read in part is kept as long as it has its names.
    (void)ReadFromElement(*root, &article);
    if (!HasShopArticleNames(article) || !lookup) continue;
    article.sprite_handle = lookup(article.sprite);
    article.icon_handle = lookup(article.sprite_icon);
    // When two files give the same article name, the later one replaces the earlier.
    if (!article.sprite_handle || !article.icon_handle) continue;
    (*articles)[article.name] = std::move(article);
  }
}
