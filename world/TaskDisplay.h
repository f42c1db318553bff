// How world objects show task progress outside the scene: the in-game
// controller's notepad particle and its add and close animations, and the font of a done
// entry of the toolbar's game list. Each does nothing until its owner
// installs it.
#pragma once

#include <string>

struct TProfile;

class CBaseGui;

struct TTaskDisplayHooks {
  // CGameController::StartNotepadParticle and PlayNotepadAddAnimation.
  void (*start_notepad_particle)() = nullptr;
  void (*play_notepad_add_animation)() = nullptr;
  // CGameController::PlayNotepadOpenAnimation, when the notepad closes.
  void (*play_notepad_open_animation)() = nullptr;
  // Gives the list's item of that text the font of the list template's
  // "text_template" child ("font_name").
  void (*set_list_item_template_font)(CBaseGui& list, const std::u16string& item_text) = nullptr;
};

extern TTaskDisplayHooks g_TaskDisplayHooks;

// An entry was added to the notebook: particle and animation.
void ShowNotepadEntryAdded();
// Appends the page to the profile's notepad, shows the entry added, and
// tells the hint engine when the level had written no page before.
void WriteNotepadPage(TProfile& profile, int page);
// The "list_game" entry of that UTF-8 text in the layer-2 "toolbar_panel"
// takes the template font; nothing without the panel, the list or the hook.
void MarkGameListEntry(const std::string& text);
