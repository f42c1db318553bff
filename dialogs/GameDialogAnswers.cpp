/*
 * Fills the g_GameDialogs table with functions that cast a plain CXDialog to the class that does
 * the work. A dynamic_cast gives null for a null pointer or another class, and the call then has
 * no effect. InstallGameDialogs has to run before these answers are available.
 */
#include "dialogs/GameDialogAnswers.h"

#include <string>

#include "dialogs/DialogsDialog.h"
#include "dialogs/GlobalHelpDialog.h"
#include "dialogs/HintObjectDialog.h"
#include "dialogs/PromtDialog.h"
#include "dialogs/TutorialDialog.h"
#include "games/GameDialogs.h"

void InstallGameDialogs() {
  g_GameDialogs.setPromt = [](CXDialog* dialog, const TPromt& prompt) {
    if (auto* promt = dynamic_cast<CPromtDialog*>(dialog)) promt->SetPromt(prompt);
  };
  // The calls with a result return false for a dialog of the wrong class as well as for a refusal
  // by the dialog itself.
  g_GameDialogs.showObjectDescription = [](CXDialog* dialog, const std::string& path) {
    auto* hint = dynamic_cast<CHintObjectDialog*>(dialog);
    return hint && hint->ShowObjectDescription(path);
  };
  g_GameDialogs.setDialogFile = [](CXDialog* dialog, const std::string& path) {
    if (auto* talk = dynamic_cast<CDialogsDialog*>(dialog)) talk->SetDialogFile(path);
  };
  // beforeGame is passed on as immediate: true starts the conversation at once, false darkens the
  // screen first.
  g_GameDialogs.loadConversation = [](CXDialog* dialog, bool beforeGame) {
    if (auto* talk = dynamic_cast<CDialogsDialog*>(dialog)) talk->LoadConversation(beforeGame);
  };
  g_GameDialogs.addTask = [](CXDialog* dialog, int task) {
    if (auto* notepad = dynamic_cast<CGlobalHelpDialog*>(dialog)) notepad->AddTask(task);
  };
  g_GameDialogs.removeTask = [](CXDialog* dialog, int task) {
    if (auto* notepad = dynamic_cast<CGlobalHelpDialog*>(dialog)) notepad->RemoveTask(task);
  };
  g_GameDialogs.setObjectFound = [](CXDialog* dialog, const std::string& name) {
    if (auto* notepad = dynamic_cast<CGlobalHelpDialog*>(dialog)) notepad->SetObjectFound(name);
  };
  g_GameDialogs.showTutorialForGameType = [](CXDialog* dialog, int gameType) {
    auto* tutorial = dynamic_cast<CTutorialDialog*>(dialog);
    return tutorial && tutorial->ShowForGameType(gameType);
  };
  g_GameDialogs.showTutorialForInventoryObject = [](CXDialog* dialog, const std::string& name) {
    auto* tutorial = dynamic_cast<CTutorialDialog*>(dialog);
    return tutorial && tutorial->ShowForInventoryObject(name);
  };
}
