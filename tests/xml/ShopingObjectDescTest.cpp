// Shop articles: which articles the shop keeps, read from the archive only.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FakeVfs.h"
#include "xml/ShopingObjectDesc.h"

namespace {

// Builds small shop articles in a fake archive and checks which of them LoadShopArticles keeps.
// Each test fills FakeVfs::files with a list and the article files it names, then loads them with
// a lookup that stands for the resource script. An article survives only if it has a name and the
// lookup knows both its sprite and its icon. The result is keyed by article name, and entries from
// before the load are gone afterwards.
std::string Article(const char* name, const char* sprite, const char* icon) {
  return std::string("<article><name>") + name + "</name><name_desc>desc</name_desc><sprite>" +
         sprite + "</sprite><sprite_icon>" + icon +
         "</sprite_icon><price>25</price><category>2</category><shop_cnt>3</shop_cnt></article>";
}

// The resource script's sprites: distinct addresses the loader only stores.
class Shop : public DataRootTest {
 protected:
  // Undeclared names give null, "rose_icon" gives slot 1 and other declared names slot 0, so a
  // swapped sprite and icon would be noticed. The lambda captures the fixture and must not outlive
  // it.
  ShopSpriteLookup Lookup() {
    return [this](const std::string& name) -> engQuadSprite* {
      if (!m_Declared.count(name)) return nullptr;
      return reinterpret_cast<engQuadSprite*>(&m_Storage[*m_Declared.find(name) == "rose_icon"]);
    };
  }
  engQuadSprite* SpriteAt(int i) { return reinterpret_cast<engQuadSprite*>(&m_Storage[i]); }

  // "tulip" has no matching icon and "lily_icon" no matching sprite, so articles can fail on one
  // half alone.
  std::set<std::string> m_Declared{"rose", "rose_icon", "tulip", "lily_icon"};

 private:
  char m_Storage[2] = {};
};

// Of everything listed, only rose.xml meets the whole rule. The missing file and the empty Object
// element must not stop the load, and the Other element points at an article that would qualify,
// so only its tag keeps it out.
TEST_F(Shop, KeepRule) {
  FakeVfs::files[kShopArticleListPath] =
      "<Objects>"
      "<Object>Shop/rose.xml</Object>"
      "<Object>Shop/unnamed.xml</Object>"
      "<Object>Shop/nosprites.xml</Object>"
      "<Object>Shop/icononly.xml</Object>"
      "<Object>Shop/noicon.xml</Object>"
      "<Object>Shop/nosprite.xml</Object>"
      "<Object>Shop/missing.xml</Object>"
      "<Object/>"
      "<Other>Shop/tulip.xml</Other>"
      "</Objects>";
  FakeVfs::files["Shop/rose.xml"] = Article("Rose", "rose", "rose_icon");
  FakeVfs::files["Shop/unnamed.xml"] = Article("", "rose", "rose_icon");
  FakeVfs::files["Shop/nosprites.xml"] = Article("Bare", "", "");
  // Names an icon only: passes the name test, but its empty sprite is not
  // in the resource script.
  FakeVfs::files["Shop/icononly.xml"] = Article("Lily", "", "lily_icon");
  FakeVfs::files["Shop/noicon.xml"] = Article("Tulip", "tulip", "tulip_icon");
  FakeVfs::files["Shop/nosprite.xml"] = Article("Daisy", "daisy", "rose_icon");
  FakeVfs::files["Shop/tulip.xml"] = Article("Other", "rose", "rose_icon");

  ShopArticles articles;
  // Left over on purpose: the size check below fails if loading adds to the map instead of
  // replacing its contents.
  articles["Stale"] = {};
  LoadShopArticles(&articles, Lookup(), kShopArticleListPath, kFakeVfs);
  ASSERT_EQ(articles.size(), 1u);
  const TShopingObjectDesc& rose = articles.at("Rose");
  EXPECT_EQ(rose.name_desc, "desc");
  EXPECT_EQ(rose.price, 25);
  EXPECT_EQ(rose.category, 2);
  EXPECT_EQ(rose.shop_cnt, 3);
  EXPECT_EQ(rose.sprite_handle, SpriteAt(0));
  EXPECT_EQ(rose.icon_handle, SpriteAt(1));

  // The name test alone is looser than the keep rule: a name plus just an icon passes, whether or
  // not the resource script has that icon.
  TShopingObjectDesc names;
  names.name = "Lily";
  EXPECT_FALSE(HasShopArticleNames(names));
  names.sprite_icon = "lily_icon";
  EXPECT_TRUE(HasShopArticleNames(names));
  names.name.clear();
  EXPECT_FALSE(HasShopArticleNames(names));
}

// List order decides: b.xml comes second, so its price of 40 replaces the 25 from a.xml under the
// shared key "Rose".
TEST_F(Shop, LaterArticleOfOneNameReplacesTheEarlier) {
  FakeVfs::files[kShopArticleListPath] =
      "<Objects><Object>a.xml</Object><Object>b.xml</Object></Objects>";
  FakeVfs::files["a.xml"] = Article("Rose", "rose", "rose_icon");
  std::string second = Article("Rose", "rose", "rose_icon");
  // The first "25" in the text is the price, as the name, description and sprite names hold no
  // digits.
  second.replace(second.find("25"), 2, "40");
  FakeVfs::files["b.xml"] = second;
  ShopArticles articles;
  LoadShopArticles(&articles, Lookup(), kShopArticleListPath, kFakeVfs);
  ASSERT_EQ(articles.size(), 1u);
  EXPECT_EQ(articles.at("Rose").price, 40);
}

// The article itself is valid in each case, so the empty result comes from the missing list, the
// wrong root element or the empty lookup. The stale entry shows that the map is cleared even when
// nothing can be loaded.
TEST_F(Shop, NothingKeptWithoutListOrResourceScript) {
  FakeVfs::files["rose.xml"] = Article("Rose", "rose", "rose_icon");
  const std::string list = "<Objects><Object>rose.xml</Object></Objects>";
  struct Case {
    const char* why;
    const char* listText;  // null: no list file
    bool withLookup;
  };
  const Case cases[] = {
      {"no list", nullptr, true},
      {"no Objects element", "<Things><Object>rose.xml</Object></Things>", true},
      {"no resource script", list.c_str(), false},
  };
  for (const Case& c : cases) {
    // Removes the previous case's list, which the "no list" case relies on being absent.
    FakeVfs::files.erase(kShopArticleListPath);
    if (c.listText) FakeVfs::files[kShopArticleListPath] = c.listText;
    ShopArticles articles;
    articles["Stale"] = {};
    LoadShopArticles(&articles, c.withLookup ? Lookup() : ShopSpriteLookup{}, kShopArticleListPath,
                     kFakeVfs);
    EXPECT_TRUE(articles.empty()) << c.why;
  }
}

TEST_F(Shop, ArchiveOnly) {
  // Copies on disk are not consulted, neither the list nor an article.
  WriteDisk(kShopArticleListPath, "<Objects><Object>rose.xml</Object></Objects>");
  WriteDisk("rose.xml", Article("Rose", "rose", "rose_icon"));
  ShopArticles articles;
  LoadShopArticles(&articles, Lookup(), kShopArticleListPath, kFakeVfs);
  EXPECT_TRUE(articles.empty());
  // With the list now in the archive, the load gets as far as rose.xml, which still exists only on
  // disk. The first load tests the list, this one the article.
  FakeVfs::files[kShopArticleListPath] = "<Objects><Object>rose.xml</Object></Objects>";
  LoadShopArticles(&articles, Lookup(), kShopArticleListPath, kFakeVfs);
  EXPECT_TRUE(articles.empty());
}

}  // namespace
