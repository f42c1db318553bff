/*
 * Adds pages to the profile's notepad and passes notepad and task list changes to the interface
 * through optional hooks; an unset hook is skipped.
 */
#include "world/TaskDisplay.h"

#include "app/player/Profile.h"
#include "engine/TextConvert.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"

TTaskDisplayHooks g_TaskDisplayHooks;

void ShowNotepadEntryAdded() {
  if (g_TaskDisplayHooks.start_notepad_particle) g_TaskDisplayHooks.start_notepad_particle();
  if (g_TaskDisplayHooks.play_notepad_add_animation)
    g_TaskDisplayHooks.play_notepad_add_animation();
}

void WriteNotepadPage(TProfile& profile, int page) {
  // Tested before the page is added: a notepad holding exactly the level-start count still counts
  // as unwritten, and one page more does not.
  if (profile.notepad_pages.size() <= g_LevelStartNotepadPageCount)
    g_HintEvents.notebook_first_write = true;
  profile.notepad_pages.push_back(page);
  ShowNotepadEntryAdded();
}

void MarkGameListEntry(const std::string& text) {
  if (!g_TaskDisplayHooks.set_list_item_template_font) return;
  CBaseGui* panel = g_GuiManager.GetDialog(2, "toolbar_panel");
  CBaseGui* list = panel ? panel->FindChild("list_game") : nullptr;
  std::u16string wide;
  if (!list || !Utf8ToWide(text, wide)) return;
  g_TaskDisplayHooks.set_list_item_template_font(*list, wide);
}
