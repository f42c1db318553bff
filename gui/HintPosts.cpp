#include "gui/HintPosts.h"

std::set<std::string> g_HintShownDialogs;
std::set<std::string> g_HintClosedDialogs;
std::set<std::string> g_HintClickedButtons;

void PostHintDialogShown(const std::string& uniqueName) { g_HintShownDialogs.insert(uniqueName); }

void PostHintDialogClosed(const std::string& uniqueName) { g_HintClosedDialogs.insert(uniqueName); }

void PostHintButtonClick(const std::string& uniqueName) {
  g_HintClickedButtons.insert(uniqueName == "NotepadBtnReading" ? "NotepadBtn" : uniqueName);
}

std::string g_TakenInventoryObject;
std::set<std::string> g_HintCombinedInventoryObjects;

void PostHintCombineInventoryObject(const std::string& result) {
  g_HintCombinedInventoryObjects.insert(result);
}

std::set<int> g_HintEventFlags;

void PostHintEventFlag(int kind) { g_HintEventFlags.insert(kind); }

const TStepHint* g_CurrentHintStep = nullptr;

std::string g_LastIteratedObjectType;
bool g_NotebookFirstWrite = false;
std::size_t g_LevelStartNotepadPageCount = 0;
