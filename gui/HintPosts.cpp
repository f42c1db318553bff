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

std::string g_HintFoundObjectType;
std::string g_HintDraggedCombiObject;
std::string g_HintCreatedCombiObject;

void PostHintFindObject(const std::string& type) { g_HintFoundObjectType = type; }

void PostHintDragCombiObject(const std::string& name) { g_HintDraggedCombiObject = name; }

void PostHintCreateCombiObject(const std::string& name) { g_HintCreatedCombiObject = name; }

std::string g_LastClickedObjectType;
std::string g_LastDragDroppedType;
std::string g_LastDragGrabbedName;
