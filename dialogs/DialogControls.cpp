/*
 * Connects the dialogs to the code that uses them without knowing their classes.
 * RegisterDialogControls fills the world's hooks with small functions that find or inspect a
 * dialog, and registers a maker for each dialog class under its name as text. The hooks keep no
 * dialog pointer of their own.
 */
#include "dialogs/DialogControls.h"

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
#include "dialogs/HintManager.h"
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
#include "gui/ControlRegistry.h"
#include "gui/GuiManager.h"
#include "world/MiniGameListFile.h"
#include "world/WorldDialogHooks.h"

namespace {

// Looked up afresh on every call, so the hooks need not care when the notepad is created or
// destroyed. The result is null when there is no such dialog or it has another class, and callers
// have to check it.
CGlobalHelpDialog* Notepad() {
  return dynamic_cast<CGlobalHelpDialog*>(g_GuiManager.GetDialog(2, "notepad_dialog"));
}

}  // namespace

void RegisterDialogControls() {
  InstallHintStepQuery();
  // Without a notepad the request is dropped, not stored, so a task added before the dialog exists
  // does not appear in it later through this hook.
  g_WorldDialogHooks.addTask = [](int task) {
    if (CGlobalHelpDialog* notepad = Notepad()) notepad->AddTask(task);
  };
  g_WorldDialogHooks.removeTask = [](int task) {
    if (CGlobalHelpDialog* notepad = Notepad()) notepad->RemoveTask(task);
  };
  // An empty optional means that the dialog is not a sub-window, or is null, since dynamic_cast
  // turns a null pointer into null. That leaves every int free to be a real window id.
  g_WorldDialogHooks.subWindowId = [](const CXDialog* dialog) -> std::optional<int> {
    if (const auto* window = dynamic_cast<const CSubSubLocationDialog*>(dialog))
      return window->GetWindowId();
    return std::nullopt;
  };
  // Each text has to agree with the class in the template argument beside it. The compiler checks
  // the class but not the text, so a misspelt or swapped name shows up only at run time. A new
  // dialog class that is to be made by name needs its header above and a line here.
  RegisterControlClass("CSettingDialog", &MakeControl<CSettingDialog>);
  RegisterControlClass("CProfileDialog", &MakeControl<CProfileDialog>);
  RegisterControlClass("CNewProfileDialog", &MakeControl<CNewProfileDialog>);
  RegisterControlClass("CEditProfileDialog", &MakeControl<CEditProfileDialog>);
  RegisterControlClass("CMiniGameDialog", &MakeControl<CMiniGameDialog>);
  RegisterControlClass("CRecordsDialog", &MakeControl<CRecordsDialog>);
  RegisterControlClass("CGlobalHelpDialog", &MakeControl<CGlobalHelpDialog>);
  RegisterControlClass("CGlobalMapDialog", &MakeControl<CGlobalMapDialog>);
  RegisterControlClass("CLevelEndDialog", &MakeControl<CLevelEndDialog>);
  RegisterControlClass("CDialogsDialog", &MakeControl<CDialogsDialog>);
  RegisterControlClass("CComicsDialog", &MakeControl<CComicsDialog>);
  RegisterControlClass("CGlobalMapHidingDialog", &MakeControl<CGlobalMapHidingDialog>);
  RegisterControlClass("CGlobalObjectFindDialog", &MakeControl<CGlobalObjectFindDialog>);
  RegisterControlClass("CAchievementDialog", &MakeControl<CAchievementDialog>);
  RegisterControlClass("CPromtDialog", &MakeControl<CPromtDialog>);
  RegisterControlClass("CAchievementsDialog", &MakeControl<CAchievementsDialog>);
  RegisterControlClass("CGlobalMapLocations", &MakeControl<CGlobalMapLocations>);
  RegisterControlClass("CSubSubLocationDialog", &MakeControl<CSubSubLocationDialog>);
  RegisterControlClass("CGlobalObjectDialog", &MakeControl<CGlobalObjectDialog>);
  RegisterControlClass("CShopDialog", &MakeControl<CShopDialog>);
  RegisterControlClass("CHintDialog", &MakeControl<CHintDialog>);
  RegisterControlClass("CLaboratoryDialog", &MakeControl<CLaboratoryDialog>);
  RegisterControlClass("CTutorialDialog", &MakeControl<CTutorialDialog>);
  RegisterControlClass("CFinalDialog", &MakeControl<CFinalDialog>);
  RegisterControlClass("CHintObjectDialog", &MakeControl<CHintObjectDialog>);
  RegisterControlClass("CStrategyGuide", &MakeControl<CStrategyGuide>);
  RegisterControlClass("CTitleGame", &MakeControl<CTitleGame>);
  RegisterControlClass("CHelpDialog", &MakeControl<CHelpDialog>);
  InstallLastMiniGameQuery();
}
