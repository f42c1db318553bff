/*
 * Forwards the games' dialog calls to function pointers held in g_GameDialogs, so this code needs
 * no dialog class. Every wrapper tests the dialog first and its own pointer second, then passes
 * the arguments on unchanged. The table starts with null pointers, so a call made before they are
 * filled in is dropped without a sign to the caller.
 */
#include "games/GameDialogs.h"

TGameDialogs g_GameDialogs;

void SetPromtOf(CXDialog* dialog, const TPromt& prompt) {
  if (dialog && g_GameDialogs.setPromt) g_GameDialogs.setPromt(dialog, prompt);
}

// False has three causes the caller cannot tell apart: no dialog, no installed function, or an
// installed function that answered false.
bool ShowObjectDescriptionOf(CXDialog* dialog, const std::string& path) {
  return dialog && g_GameDialogs.showObjectDescription &&
         g_GameDialogs.showObjectDescription(dialog, path);
}

void SetDialogFileOf(CXDialog* dialog, const std::string& path) {
  if (dialog && g_GameDialogs.setDialogFile) g_GameDialogs.setDialogFile(dialog, path);
}

void LoadConversationOf(CXDialog* dialog, bool beforeGame) {
  if (dialog && g_GameDialogs.loadConversation) g_GameDialogs.loadConversation(dialog, beforeGame);
}

void AddTaskOf(CXDialog* dialog, int task) {
  if (dialog && g_GameDialogs.addTask) g_GameDialogs.addTask(dialog, task);
}

void RemoveTaskOf(CXDialog* dialog, int task) {
  if (dialog && g_GameDialogs.removeTask) g_GameDialogs.removeTask(dialog, task);
}

void SetObjectFoundOf(CXDialog* dialog, const std::string& name) {
  if (dialog && g_GameDialogs.setObjectFound) g_GameDialogs.setObjectFound(dialog, name);
}

bool ShowTutorialForGameTypeOf(CXDialog* dialog, int gameType) {
  return dialog && g_GameDialogs.showTutorialForGameType &&
         g_GameDialogs.showTutorialForGameType(dialog, gameType);
}

bool ShowTutorialForInventoryObjectOf(CXDialog* dialog, const std::string& name) {
  return dialog && g_GameDialogs.showTutorialForInventoryObject &&
         g_GameDialogs.showTutorialForInventoryObject(dialog, name);
}
