// The hint engine's one store of what happened, g_HintEvents: dialogs,
// buttons, widgets, world objects, the games and the controller post into it
// whether or not a hint script runs; the hint engine (dialogs/HintManager.h)
// reads it once a frame, publishes the kind and texts of the step it tests
// here, and resets the per-frame part. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

// The kinds of hint triggers: a step's type_action or close_type names one.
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
  HINT_EVENT_COUNT
};

// The kind a name stands for: exact and case-sensitive, -1 (never fires)
// for any other text.
int HintEventKind(std::string_view name);
// The name of a kind; empty outside the table.
std::string_view HintEventName(int kind);

// Texts are object types (their description's type), dialog and button
// unique names or inventory item names; numbers are game numbers, -1 none.
struct THintEvents {
  std::set<std::string> shown_dialogs;
  std::set<std::string> closed_dialogs;
  std::set<std::string> clicked_buttons;
  std::string drag_combi_object;
  std::string created_combi_object;
  std::string found_object;
  std::string combined_inventory_object;
  std::string given_inventory_object;
  std::string clicked_active_object;
  std::string iterated_object;
  std::string inventory_icon_object;  // sticky: emptied when a step takes it
  std::string combine_drag_object;
  std::string click_drag_object;
  int32_t started_game = -1;
  int32_t closed_mini_game = -1;
  int32_t played_game = -1;
  bool object_rotated = false;  // nothing sets it
  bool level_accepted = false;
  bool first_pair_game = false;       // sticky
  bool first_fallen_game = false;     // sticky
  bool notebook_first_write = false;  // sticky
  bool first_hidden_accept = false;
  bool inventory_opened = false;
  bool palette_created = false;
  bool palette_brush_painted = false;
  bool palette_first_paint = false;
  bool notebook_closed = false;

  // Published by the engine for the step it tests, read by the games and
  // the controller in the rest of the frame.
  int32_t current_kind = -1;
  std::string current_text_a;
  std::string current_text_b;
  std::string current_text_5;

  // The end of an engine update that ran: everything but the four sticky
  // fields and the published values goes back to nothing.
  void ResetFrame();
  // The start of every engine update.
  void ClearPublished();
};

extern THintEvents g_HintEvents;

void PostHintDialogShown(const std::string& uniqueName);
void PostHintDialogClosed(const std::string& uniqueName);
// "NotepadBtnReading" counts as "NotepadBtn": both are the notepad button.
void PostHintButtonClick(const std::string& uniqueName);
// A hidden object found, clicked or used through its state action.
void PostHintFindObject(const std::string& type);
// A dragged object that became part of a combination.
void PostHintDragCombiObject(const std::string& type);
// An object a combination created.
void PostHintCreateCombiObject(const std::string& type);
// The item two inventory items combined into.
void PostHintCombineInventoryObject(const std::string& name);

// The number of the profile's notepad pages when the level started; the
// level start sets it. A write that finds no more pages is the level's first.
extern std::size_t g_LevelStartNotepadPageCount;

// The step the hint engine waits on (the current step of its first running
// block), for the toolbar and the games below the engine. The engine
// installs the query; without it there is none.
struct TStepHint;
// A step that opens the toolbar: true slides the inventory home and holds
// it there, false lets it retract again. The HUD installs it.
using HintToolbarHook = void (*)(bool open);
extern HintToolbarHook g_HintToolbarHook;
using HintStepQuery = const TStepHint* (*)();
extern HintStepQuery g_HintStepQuery;
const TStepHint* CurrentHintStep();
