// The toolbar of the hidden-object scene ("toolbar_panel"): three panels that
// take turns (the inventory, the find list "list_game" and the description
// panel "desc_panel") with their buttons. It picks the panel a starting game
// shows, slides the inventory in and out with the mouse, and tells the games
// whether a point lies over it.
#pragma once

#include <memory>
#include <string>

#include "engine/Vector.h"
#include "gui/BaseGui.h"

class CBaseGame;
class CButton;
class CGameController;

enum EToolbarWidget { TW_INVENTORY = 0, TW_LIST = 1, TW_DESC_PANEL = 2 };

// The inventory widget, or the child "list_game" or "desc_panel" of the
// layer-2 "toolbar_panel"; null when missing.
CBaseGui* GetToolbarWidget(int kind);
// Slides the widget away (nothing while inventory_always_on_top is set) or
// home. Both hold the GUI lock: the scene loader slides too, instantly.
void SlideOutToolbarWidget(int kind, bool instant);
void SlideBackToolbarWidget(int kind, bool instant);
// Shows or hides the widget, with a fade or at once; nothing while the
// inventory stands in the layer.
void SetToolbarWidgetVisible(int kind, bool visible, bool fade);
// Children of "toolbar_panel": "InventoryBtn2", "list_game", the "back_inv"
// of "list_game" and that of "desc_panel"; null when missing.
CBaseGui* GetInventoryButton2();
CBaseGui* GetGameListWidget();
CBaseGui* GetListBackWidget();
CBaseGui* GetDescPanelBackWidget();
// Whether the point lies over a visible part of the toolbar: the games
// ignore clicks there.
bool IsPointOverToolbar(const engVector& point);

class CToolbarPanel : public CBaseGui {
 public:
  CToolbarPanel() = default;
  // Leaves no subscription behind.
  ~CToolbarPanel() override;

  // Enables the inventory, looks the buttons up and subscribes to them and
  // to the game events; always succeeds.
  bool Init() override;
  void Update(float dt) override;
  // Removes every subscription of the panel, then releases the control.
  void Release() override;
  // A panel with the same settings over its own copies of the children; the
  // controller and game stay shared (neither is owned).
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;

  void AutoShowInventory();
  bool IsMouseOverInventoryArea() const;
  void ToggleInventory();
  void ShowInventoryTab();
  void ShowListTab();

  // Game start and layout, called by the in-game controller.
  void OnGameStarted(CBaseGame* game);
  bool SetupForDescriptionGame(CBaseGame* game);
  void SetupForGame(CBaseGame* game);
  bool ShowListForGame(CBaseGame* game, int view);
  bool ShowGameDescription(CBaseGame* game, int view);
  void ShowInventoryMode();
  // An object was sent to the inventory; sentName is the object the caller
  // recorded in the profile, which a first-time removal takes out (the
  // first entry when empty). The find list gives way to the inventory only
  // while the list's tab is shown to bring it back.
  void OpenInventory(const std::string& sentName = {});

  // Event handlers (context: the panel).
  static void OnToggleInventory(void* sender, void* context);
  static void OnInventoryTab(void* sender, void* context);
  static void OnListTab(void* sender, void* context);
  static void OnLockButton(void* sender, void* context);
  static void OnObjectToInventory(void* sender, void* context);
  static void OnDragEndedInGame(void* sender, void* context);
  static void OnHintStepsDone(void* sender, void* context);
  static void OnHintClosed(void* sender, void* context);

  void SetController(CGameController* controller) { m_Controller = controller; }
  CGameController* GetController() const { return m_Controller; }
  CBaseGame* GetGame() const { return m_Game; }
  bool IsAutoInventory() const { return m_AutoInventory; }
  void SetAutoInventory(bool on) { m_AutoInventory = on; }
  bool HasDescriptionTabs() const { return m_DescriptionTabs; }
  bool IsShowButton2Pending() const { return m_ShowButton2Pending; }
  CButton* GetInventoryTab() const { return m_InventoryTab; }
  CButton* GetListTab() const { return m_ListTab; }

 private:
  // The children this panel drives, looked up in its own child container.
  void FindChildren();
  // The list shows again in a sub-game: "list_game" in, the inventory out.
  void SwitchToList();
  bool ControllerGameType43() const;
  // The list of a game counts as empty when neither it nor its linked list
  // holds an item.
  bool ListIsEmpty() const;
  bool InventoryFirst() const;

  CGameController* m_Controller = nullptr;
  CButton* m_InventoryButton2 = nullptr;
  CButton* m_InventoryTab = nullptr;
  CButton* m_ListTab = nullptr;
  CButton* m_LockButton = nullptr;
  CBaseGui* m_RemainingCounter = nullptr;
  CBaseGame* m_Game = nullptr;
  bool m_ShowButton2Pending = false;
  bool m_AutoInventory = true;
  bool m_DescriptionTabs = true;
};
