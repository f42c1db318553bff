// The hint engine's one store of what happened: the interface posts the
// dialogs shown and closed and the buttons clicked (by unique name), the
// widgets their event flags and items, the world objects their state changes
// and notebook writes; the hint engine (dialogs/HintManager.h) reads it once
// a frame and keeps the current step here. Main thread only.
#pragma once

#include <cstddef>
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

// The kinds of hint steps: the index of a step's type_action or close_type
// in the hint event table.
enum EHintEvent {
  ET_ACTIVE_DLG = 0,
  ET_CLOSE_DIALOG,
  ET_TIME,
  ET_CHOICE_BTNS,
  ET_CREATE_OBJ,
  ET_OBJ_IN_RADIUS,
  ET_BUTTON_CLICK,
  ET_ACCEPT_LEVEL,
  ET_OBJ_ROTATE,
  ET_OK,
  ET_TIME_MOD,
  DRAG_COMBI_OBJ,
  CREATE_COMBI_OBJ,
  FIND_OBJ,
  ET_FIRST_PLAY_PAIR_GAME,
  ET_FIRST_PLAY_FALLEN_GAME,
  ET_COMBINE_INVENTORY_OBJ,
  ET_TEST_INVENTORY_OBJECT,
  ET_NOTEBOOK_FIRST_WRITE,
  ET_FIRST_HIDDEN_ACCEPT,
  ET_GIVE_INVENTORY_OBJECT,
  ET_INVENTORY_OPEN,
  ET_CLICK_ACTIVE_OBJ,
  ET_START_GAME,
  ET_ITERATE_OBJECT,
  ET_CREATE_PALETTE,
  ET_COMBINE_DRAG_OBJ,
  ET_OBJ_STATE_CHANGED,
  ET_ON_PALETTE_BRUSH_PAINTED,
  ET_ON_PALETTE_FIRST_PAINT,
  ET_TEST_INVENTORY_OBJECT_ICON,
  ET_ON_MINIGAME_CLOSED,
  ET_ON_NOTEBOOK_CLOSED,
  ET_ON_CLICK_DRAG_OBJ,
  ET_ON_PLAY_GAME,
};

// Event flags the widgets raise for the hint engine (ET_INVENTORY_OPEN,
// ET_ON_PALETTE_BRUSH_PAINTED, ET_ON_PALETTE_FIRST_PAINT); the engine reads
// them and clears them at the end of its update.
extern std::set<int> g_HintEventFlags;
void PostHintEventFlag(int kind);

struct TStepHint;
// The current step of the first hint block that has one; null when none.
// The hint engine keeps it.
extern const TStepHint* g_CurrentHintStep;

// What the games post: the type of the object found last (FIND_OBJ), the
// name of the object dragged last (DRAG_COMBI_OBJ) and of the object a
// combination created (CREATE_COMBI_OBJ and DRAG_COMBI_OBJ), and the texts
// of the last click, drop and grab.
extern std::string g_HintFoundObjectType;
extern std::string g_HintDraggedCombiObject;
extern std::string g_HintCreatedCombiObject;
void PostHintFindObject(const std::string& type);
void PostHintDragCombiObject(const std::string& name);
void PostHintCreateCombiObject(const std::string& name);
extern std::string g_LastClickedObjectType;
extern std::string g_LastDragDroppedType;
extern std::string g_LastDragGrabbedName;

// What world objects post: the type of the object whose state last advanced
// and the first notebook write of a level.
extern std::string g_LastIteratedObjectType;
extern bool g_NotebookFirstWrite;
// The number of the profile's notepad pages when the level started; the
// level start sets it. A write that finds no more pages is the level's first.
extern std::size_t g_LevelStartNotepadPageCount;
