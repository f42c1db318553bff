#include "dialogs/GameDialogAnswers.h"

#include <string>

#include "dialogs/DialogsDialog.h"
#include "dialogs/GlobalHelpDialog.h"
#include "dialogs/HintObjectDialog.h"
#include "dialogs/PromtDialog.h"
#include "games/GameDialogs.h"

void InstallGameDialogs() {
  g_GameDialogs.setPromt = [](CXDialog* dialog, const TPromt& prompt) {
    if (auto* promt = dynamic_cast<CPromtDialog*>(dialog)) promt->SetPromt(prompt);
  };
  g_GameDialogs.showObjectDescription = [](CXDialog* dialog, const std::string& path) {
    auto* hint = dynamic_cast<CHintObjectDialog*>(dialog);
    if (!hint || path.empty()) return false;
    hint->ShowObjectDescription(path);
    return true;
  };
  g_GameDialogs.setDialogFile = [](CXDialog* dialog, const std::string& path) {
    if (auto* talk = dynamic_cast<CDialogsDialog*>(dialog)) talk->SetDialogFile(path);
  };
  g_GameDialogs.loadConversation = [](CXDialog* dialog, bool beforeGame) {
    if (auto* talk = dynamic_cast<CDialogsDialog*>(dialog)) talk->LoadConversation(beforeGame);
  };
  g_GameDialogs.addObjectGroup = [](CXDialog* dialog, int group) {
    if (auto* notepad = dynamic_cast<CGlobalHelpDialog*>(dialog)) notepad->AddObjectGroup(group);
  };
  g_GameDialogs.removeObjectGroup = [](CXDialog* dialog, int group) {
    if (auto* notepad = dynamic_cast<CGlobalHelpDialog*>(dialog)) notepad->RemoveObjectGroup(group);
  };
  g_GameDialogs.markObjectFound = [](CXDialog* dialog, const std::string& name) {
    if (auto* notepad = dynamic_cast<CGlobalHelpDialog*>(dialog)) notepad->MarkObjectFound(name);
  };
}
