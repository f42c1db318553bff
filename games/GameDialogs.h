// The dialog calls the games make: games may not include the dialogs, so the
// dialogs install these (InstallGameDialogs, dialogs/GameDialogAnswers.h);
// until then every call does nothing and ShowObjectDescription answers false.
#pragma once

#include <string>

class CXDialog;
struct TPromt;

struct TGameDialogs {
  // The prompt dialog shows the prompt's caption in "caption_text", its text
  // in "desc_text", and moves to the prompt's position.
  void (*setPromt)(CXDialog* dialog, const TPromt& prompt) = nullptr;
  // The object description dialog reads the description file; false for an
  // empty path or an unreadable file.
  bool (*showObjectDescription)(CXDialog* dialog, const std::string& path) = nullptr;
  // The conversation dialog: the file the next conversation plays, and
  // playing it (before the game or after it).
  void (*setDialogFile)(CXDialog* dialog, const std::string& path) = nullptr;
  void (*loadConversation)(CXDialog* dialog, bool beforeGame) = nullptr;
  // The notepad: a task added or removed, a sub-object found.
  void (*addTask)(CXDialog* dialog, int task) = nullptr;
  void (*removeTask)(CXDialog* dialog, int task) = nullptr;
  void (*setObjectFound)(CXDialog* dialog, const std::string& name) = nullptr;
  // The tutorial page of a match-3 game type or of an inventory object
  // becomes current; false when the file has none.
  bool (*showTutorialForGameType)(CXDialog* dialog, int gameType) = nullptr;
  bool (*showTutorialForInventoryObject)(CXDialog* dialog, const std::string& name) = nullptr;
};

extern TGameDialogs g_GameDialogs;

// The calls through the seam; each does nothing without its answer or dialog.
void SetPromtOf(CXDialog* dialog, const TPromt& prompt);
bool ShowObjectDescriptionOf(CXDialog* dialog, const std::string& path);
void SetDialogFileOf(CXDialog* dialog, const std::string& path);
void LoadConversationOf(CXDialog* dialog, bool beforeGame);
void AddTaskOf(CXDialog* dialog, int task);
void RemoveTaskOf(CXDialog* dialog, int task);
void SetObjectFoundOf(CXDialog* dialog, const std::string& name);
bool ShowTutorialForGameTypeOf(CXDialog* dialog, int gameType);
bool ShowTutorialForInventoryObjectOf(CXDialog* dialog, const std::string& name);
