#include "games/GameDialogs.h"

TGameDialogs g_GameDialogs;

void SetPromtOf(CXDialog* dialog, const TPromt& prompt) {
  if (dialog && g_GameDialogs.setPromt) g_GameDialogs.setPromt(dialog, prompt);
}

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

void AddObjectGroupOf(CXDialog* dialog, int group) {
  if (dialog && g_GameDialogs.addObjectGroup) g_GameDialogs.addObjectGroup(dialog, group);
}

void RemoveObjectGroupOf(CXDialog* dialog, int group) {
  if (dialog && g_GameDialogs.removeObjectGroup) g_GameDialogs.removeObjectGroup(dialog, group);
}

void MarkObjectFoundOf(CXDialog* dialog, const std::string& name) {
  if (dialog && g_GameDialogs.markObjectFound) g_GameDialogs.markObjectFound(dialog, name);
}
