// The control factory: classes by "class_name" (exact) and by "type"
// (ignoring case). Rows of classes that are not built here stay empty and
// their elements are skipped.
#include <array>
#include <cstring>

#include "dialogs/AchievementDialog.h"
#include "dialogs/AchievementsDialog.h"
#include "dialogs/ComicsDialog.h"
#include "dialogs/DialogsDialog.h"
#include "dialogs/EditProfileDialog.h"
#include "dialogs/FinalDialog.h"
#include "dialogs/GlobalHelpDialog.h"
#include "dialogs/GlobalMapDialog.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "dialogs/GlobalMapLocations.h"
#include "dialogs/GlobalObjectDialog.h"
#include "dialogs/GlobalObjectFindDialog.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/HintDialog.h"
#include "dialogs/HintObjectDialog.h"
#include "dialogs/LaboratoryDialog.h"
#include "dialogs/LevelEndDialog.h"
#include "dialogs/MiniGameDialog.h"
#include "dialogs/NewProfileDialog.h"
#include "dialogs/ProfileDialog.h"
#include "dialogs/PromtDialog.h"
#include "dialogs/RecordsDialog.h"
#include "dialogs/SettingDialog.h"
#include "dialogs/ShopDialog.h"
#include "dialogs/StrategyGuide.h"
#include "dialogs/SubSubLocationDialog.h"
#include "dialogs/TitleGame.h"
#include "dialogs/TutorialDialog.h"
#include "gui/BackGround.h"
#include "gui/BaseListBox.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/CompositeListBox.h"
#include "gui/EditField.h"
#include "gui/GuiManager.h"
#include "gui/RichText.h"
#include "gui/StatusCheck.h"
#include "gui/Text.h"
#include "gui/ToolTip.h"
#include "gui/XDialog.h"
#include "gui/hud/InventoryWidget.h"
#include "gui/hud/MultiElement.h"
#include "gui/hud/StaticInventory.h"
#include "gui/hud/ToolbarPanel.h"
#include "gui/hud/XPalette.h"
#include "platform/text/AsciiCase.h"

namespace {

using Maker = std::unique_ptr<CBaseGui> (*)();

template <class T>
std::unique_ptr<CBaseGui> Make() {
  return std::make_unique<T>();
}

struct TClassRow {
  const char* name;
  Maker make;  // null: not built here
};

constexpr std::array<TClassRow, 43> kClassRows = {{
    {"CBackGround", &Make<CBackGround>},
    {"CButton", &Make<CButton>},
    {"CXDialog", &Make<CXDialog>},
    {"CCheckBox", &Make<CCheckBox>},
    {"CStatusCheck", &Make<CStatusCheck>},
    {"CText", &Make<CText>},
    {"CSettingDialog", &Make<CSettingDialog>},
    {"CProfileDialog", &Make<CProfileDialog>},
    {"CNewProfileDialog", &Make<CNewProfileDialog>},
    {"CEditProfileDialog", &Make<CEditProfileDialog>},
    {"CBaseListBox", &Make<CBaseListBox>},
    {"CEditField", &Make<CEditField>},
    {"CRichText", &Make<CRichText>},
    {"CCompositeListBox", &Make<CCompositeListBox>},
    {"CToolTip", &Make<CToolTip>},
    {"CMiniGameDialog", &Make<CMiniGameDialog>},
    {"CRecordsDialog", &Make<CRecordsDialog>},
    {"CGlobalHelpDialog", &Make<CGlobalHelpDialog>},
    {"CGlobalMapDialog", &Make<CGlobalMapDialog>},
    {"CLevelEndDialog", &Make<CLevelEndDialog>},
    {"CDialogsDialog", &Make<CDialogsDialog>},
    {"CComicsDialog", &Make<CComicsDialog>},
    {"CGlobalMapHidingDialog", &Make<CGlobalMapHidingDialog>},
    {"CGlobalObjectFindDialog", &Make<CGlobalObjectFindDialog>},
    {"CAchievementDialog", &Make<CAchievementDialog>},
    {"CPromtDialog", &Make<CPromtDialog>},
    {"CAchievementsDialog", &Make<CAchievementsDialog>},
    {"CGlobalMapLocations", &Make<CGlobalMapLocations>},
    {"CSubSubLocationDialog", &Make<CSubSubLocationDialog>},
    {"CMultiElement", &Make<CMultiElement>},
    {"CInventory", &Make<CInventory>},
    {"CStaticInventory", &Make<CStaticInventory>},
    {"CGlobalObjectDialog", &Make<CGlobalObjectDialog>},
    {"CShopDialog", &Make<CShopDialog>},
    {"CHintDialog", &Make<CHintDialog>},
    {"CLaboratoryDialog", &Make<CLaboratoryDialog>},
    {"CTutorialDialog", &Make<CTutorialDialog>},
    {"CFinalDialog", &Make<CFinalDialog>},
    {"CHintObjectDialog", &Make<CHintObjectDialog>},
    {"CToolbarPanel", &Make<CToolbarPanel>},
    {"CStrategyGuide", &Make<CStrategyGuide>},
    {"CTitleGame", &Make<CTitleGame>},
    {"CHelpDialog", &Make<CHelpDialog>},
}};

// Indexed by EGuiType.
constexpr std::array<Maker, kGuiTypeCount> kTypeMakers = {
    &Make<CBackGround>,    // BackGround
    &Make<CButton>,        // Button
    &Make<CXDialog>,       // Dialog
    &Make<CCheckBox>,      // CheckBox
    &Make<CStatusCheck>,   // StatusCheck
    &Make<CText>,          // Text
    &Make<CBaseListBox>,   // ListBox
    &Make<CEditField>,     // Edit
    &Make<CRichText>,      // RichText
    &Make<CMultiElement>,  // MultiElement
    &Make<CXPalette>,      // Palette
};

}  // namespace

const char* const g_GuiTypeNames[kGuiTypeCount] = {
    "BackGround", "Button", "Dialog",   "CheckBox",     "StatusCheck", "Text",
    "ListBox",    "Edit",   "RichText", "MultiElement", "Palette"};

int FindGuiTypeIndex(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < kGuiTypeCount; ++i)
    if (EqualsIgnoringAsciiCase(name, g_GuiTypeNames[i])) return i;
  return -1;
}

std::unique_ptr<CBaseGui> CGuiManager::CreateByClassName(const char* name) {
  if (!name) return nullptr;
  for (const TClassRow& row : kClassRows)
    if (std::strcmp(row.name, name) == 0) return row.make ? row.make() : nullptr;
  return nullptr;
}

std::unique_ptr<CBaseGui> CGuiManager::CreateByType(const char* name) {
  const int index = FindGuiTypeIndex(name);
  if (index < 0) return nullptr;
  const Maker make = kTypeMakers[size_t(index)];
  return make ? make() : nullptr;
}
