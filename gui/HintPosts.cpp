/*
 * Translates hint event kinds to and from their spellings, and holds the shared record that the
 * Post functions write to. Posts gather in g_HintEvents until ResetFrame empties the per-frame
 * fields; ClearPublished separately empties the values that describe the step under test. Two
 * function pointers, null until installed, link to the toolbar and to the current step.
 */
#include "gui/HintPosts.h"

#include <array>

namespace {

// Data files spell three names without the "ET_" prefix.
constexpr std::array<std::string_view, HINT_EVENT_COUNT> kNames = {
    "ET_ACTIVE_DLG",
    "ET_CLOSE_DIALOG",
    "ET_TIME",
    "ET_CHOICE_BTNS",
    "ET_CREATE_OBJ",
    "ET_OBJ_IN_RADIUS",
    "ET_BUTTON_CLICK",
    "ET_ACCEPT_LEVEL",
    "ET_OBJ_ROTATE",
    "ET_OK",
    "ET_TIME_MOD",
    "DRAG_COMBI_OBJ",
    "CREATE_COMBI_OBJ",
    "FIND_OBJ",
    "ET_FIRST_PLAY_PAIR_GAME",
    "ET_FIRST_PLAY_FALLEN_GAME",
    "ET_COMBINE_INVENTORY_OBJ",
    "ET_TEST_INVENTORY_OBJECT",
    "ET_NOTEBOOK_FIRST_WRITE",
    "ET_FIRST_HIDDEN_ACCEPT",
    "ET_GIVE_INVENTORY_OBJECT",
    "ET_INVENTORY_OPEN",
    "ET_CLICK_ACTIVE_OBJ",
    "ET_START_GAME",
    "ET_ITERATE_OBJECT",
    "ET_CREATE_PALETTE",
    "ET_COMBINE_DRAG_OBJ",
    "ET_OBJ_STATE_CHANGED",
    "ET_ON_PALETTE_BRUSH_PAINTED",
    "ET_ON_PALETTE_FIRST_PAINT",
    "ET_TEST_INVENTORY_OBJECT_ICON",
    "ET_ON_MINIGAME_CLOSED",
    "ET_ON_NOTEBOOK_CLOSED",
    "ET_ON_CLICK_DRAG_OBJ",
    "ET_ON_PLAY_GAME",
};

}  // namespace

// The index found is the kind, so kNames must keep the order of EHintEvent: "FIND_OBJ" gives 13,
// "ET_FIND_OBJ" gives -1. A name left out at the end would still compile, as an empty entry that
// an empty text matches.
int HintEventKind(std::string_view name) {
  for (int kind = 0; kind < HINT_EVENT_COUNT; ++kind)
    if (kNames[static_cast<size_t>(kind)] == name) return kind;
  return -1;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view HintEventName(int kind) {
  if (kind < 0 || kind >= HINT_EVENT_COUNT) return {};
  return kNames[static_cast<size_t>(kind)];
}

THintEvents g_HintEvents;

void THintEvents::ResetFrame() {
  for (std::string* text : {&combine_drag_object, &clicked_active_object, &iterated_object,
                            &given_inventory_object, &drag_combi_object, &combined_inventory_object,
                            &created_combi_object, &found_object, &click_drag_object})
    text->clear();
  shown_dialogs.clear();
  closed_dialogs.clear();
  clicked_buttons.clear();
  // Game numbers go back to -1, since 0 would read as a game.
  started_game = closed_mini_game = played_game = -1;
  for (bool* flag :
       {&object_rotated, &level_accepted, &first_hidden_accept, &inventory_opened, &palette_created,
        &palette_brush_painted, &palette_first_paint, &notebook_closed})
    *flag = false;
}

void THintEvents::ClearPublished() {
  current_kind = -1;
  current_text_a.clear();
  current_text_b.clear();
  current_text_5.clear();
}

// A set keeps several dialogs of one frame apart, and posting the same one twice leaves one entry.
void PostHintDialogShown(const std::string& uniqueName) {
  g_HintEvents.shown_dialogs.insert(uniqueName);
}

void PostHintDialogClosed(const std::string& uniqueName) {
  g_HintEvents.closed_dialogs.insert(uniqueName);
}

// Only "NotepadBtn" is stored for either button, so looking for "NotepadBtnReading" in the set
// finds nothing.
void PostHintButtonClick(const std::string& uniqueName) {
  g_HintEvents.clicked_buttons.insert(uniqueName == "NotepadBtnReading" ? "NotepadBtn"
                                                                        : uniqueName);
}

// One string holds the event, so a second post before the reset replaces the first.
void PostHintFindObject(const std::string& type) { g_HintEvents.found_object = type; }

void PostHintDragCombiObject(const std::string& type) { g_HintEvents.drag_combi_object = type; }

void PostHintCreateCombiObject(const std::string& type) {
  g_HintEvents.created_combi_object = type;
}

void PostHintCombineInventoryObject(const std::string& name) {
  g_HintEvents.combined_inventory_object = name;
}

std::size_t g_LevelStartNotepadPageCount = 0;

HintToolbarHook g_HintToolbarHook = nullptr;
HintStepQuery g_HintStepQuery = nullptr;

const TStepHint* CurrentHintStep() { return g_HintStepQuery ? g_HintStepQuery() : nullptr; }
