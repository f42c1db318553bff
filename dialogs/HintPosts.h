// What the interface tells the hint engine: the dialogs shown and closed and
// the buttons clicked, by unique name, for its steps to test.
#pragma once

#include <set>
#include <string>

extern std::set<std::string> g_HintShownDialogs;
extern std::set<std::string> g_HintClosedDialogs;
extern std::set<std::string> g_HintClickedButtons;

void PostHintDialogShown(const std::string& uniqueName);
void PostHintDialogClosed(const std::string& uniqueName);
// "NotepadBtnReading" counts as "NotepadBtn": both are the notepad button.
void PostHintButtonClick(const std::string& uniqueName);

// The name of the inventory item picked up last (the inventory strip writes
// it); give-item steps compare it.
extern std::string g_TakenInventoryObject;
// Results of finished inventory combinations, for the combine steps.
extern std::set<std::string> g_HintCombinedInventoryObjects;
void PostHintCombineInventoryObject(const std::string& result);
