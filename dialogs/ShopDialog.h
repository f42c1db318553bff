// The garden shop, in two modes. In the shop an article is dragged out of
// "list_shop" and, once "cast_shop_dialog" confirms, bought for the
// profile's money; in the garden the owned articles are dragged into the
// garden field and planted where they are dropped, and the spade ("killer")
// takes a plant back. Money, owned counts and plants live in the profile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/ListBoxBaseElement.h"
#include "gui/XDialog.h"
#include "xml/GardenDesc.h"
#include "xml/ShopingObjectDesc.h"

class CBaseListBox;
class engResourceSet;
struct TGardenPlant;

enum EShopMode { SM_SHOP = 0, SM_GARDEN = 1 };

class CShopDialog : public CXDialog {
 public:
  static constexpr const char* kKillerName = "killer";

  CShopDialog();
  ~CShopDialog() override;

  // The controls, the mode buttons, the category elements (one per child
  // named "category..." in file order: category n is the n-th, and a click
  // on it opens that category),
  // the articles and the garden, and the subscriptions.
  bool Init() override;
  // Shop mode, the list rebuilt and the plants' pictures taken.
  void Show() override;
  // The mode buttons; in the shop the rows the money cannot pay fade.
  void Update(float dt) override;
  // Dialog, plants (garden mode), the dragged article, money and score.
  void Render() override;

  // Reads the article list with its resource script; then rebuilds.
  void LoadPurchases(const char* listPath = kShopArticleListPath,
                     const char* resourcesPath = kShopResourcesPath);
  void LoadGarden(const char* path = kGardenPath);

  // Shop: the stock; garden: the owned count.
  int GetAvailableCount(const std::string& name) const;
  // shop_cnt less the planted and the owned copies; 0 for an unknown name.
  int GetShopStock(const std::string& name) const;
  int GetOwnedCount(const std::string& name) const;
  TShopingObjectDesc* FindArticle(const std::string& name);
  bool IsKillerDragged() const;

  // The articles with an icon and something available, under their
  // categories; the category of the last drag, else the first with
  // articles, is opened into the list.
  void RebuildList();
  // The translation of "Price" and the number; the dialog's own text when
  // the translation lacks the title.
  static std::u16string PriceText(int price);
  // The tip "shop_tip" at the mouse with the article's name and price.
  void ShowArticleTip(const TShopingObjectDesc& article);

  // A drag out of the list (the row's article; the mouse over the list or
  // not); called again while the drag goes on.
  void OnItemDragStart(TShopingObjectDesc* article, bool overList);
  // The drag ends (over the list or not).
  void OnItemDrop(bool overList);
  // The confirmation: bought only while the money covers the price and the
  // stock lasts; the drag ends either way.
  void BuyDragged();
  void ClearDrag();
  // The dragged article's box inside the garden field; a plant under it
  // becomes the target. True for an ordinary article over no plant, or the
  // spade over one.
  bool CheckGardenPlacement();
  void PlantDragged();
  // Every plant whose article has a sprite takes it.
  void RefreshGardenSprites();

  void SetMode(EShopMode mode);
  EShopMode GetMode() const { return m_Mode; }
  const ShopArticles& GetArticles() const { return m_Articles; }
  const std::vector<CListBoxBaseElement>& GetCategories() const { return m_Categories; }
  TShopingObjectDesc* GetDragged() const { return m_Dragged; }
  const TGardenPlant* GetTargetPlant() const;
  bool GetDragFlag() const { return m_DragFlag; }
  // Mouse position less half the dragged sprite's size.
  engVector GetDraggedTopLeft() const;

 private:
  CBaseListBox* List() const;
  // The garden field in use; null when the garden lacks it.
  const TGardenField* Field() const;
  engQuadSprite* PlantSprite(const TGardenPlant& plant) const;
  std::vector<TGardenPlant>* Plants() const;
  static void OnModeButton(void* sender, void* context);
  static void OnCategory(void* sender, void* context);
  static void OnListHovered(void* sender, void* context);
  static void OnListDropped(void* sender, void* context);
  static void OnListDragged(void* sender, void* context);
  static void OnConfirm(void* sender, void* context);
  static void OnCancel(void* sender, void* context);

  EShopMode m_Mode = SM_SHOP;
  std::unique_ptr<engResourceSet> m_Resources;
  ShopArticles m_Articles;
  std::vector<CListBoxBaseElement> m_Categories;
  std::vector<CBaseGui*> m_CategoryControls;
  int m_CategoryToSelect = -1;
  TShopingObjectDesc* m_Dragged = nullptr;
  bool m_DragFlag = false;
  engVector m_LastDragPos;
  int m_GardenField = 0;
  TGardenDesc m_Garden;
  int m_TargetPlant = -1;                      // index into the profile's plants
  std::vector<engQuadSprite*> m_PlantSprites;  // one per plant, as last refreshed
};
