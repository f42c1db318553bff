/*
 * Shows the stored players in a list and turns button presses and list events into changes in the
 * profile manager. The manager holds the data, and RefreshList rebuilds the rows from it.
 * Subscribe ties the list, the buttons and two other main menu dialogs to the methods here.
 * NewProfile and RenameSelected can start an edit inside the list and set m_MakingNew or
 * m_RenamedName, by which CommitEdit tells the two cases apart. FinishEdit, RefreshList and Close
 * reset that state.
 */
#include "dialogs/ProfileDialog.h"

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/EditProfileDialog.h"
#include "dialogs/NewProfileDialog.h"
#include "dialogs/ProfileNameRules.h"
#include "gui/BaseListBox.h"
#include "media/GuiEventRegistry.h"
#include "xml/GameParams.h"

namespace {

// Close, RenameSelected and OnItemRemoved compare data with this before they use a row's text as a
// player's name, so a row still being made is passed over.
constexpr intptr_t kPlayerRow = 1;
constexpr const char* kEditButtons[] = {"button_new", "button_rename", "button_delete"};

CProfileDialog* Self(void* context) { return static_cast<CProfileDialog*>(context); }

}  // namespace

bool CProfileDialog::Init() {
  if (!CXDialog::Init()) return false;
  if (CBaseGui* list = FindChild("list_profiles")) m_ListId = list->GetId();
  RefreshList();
  Subscribe();
  return true;
}

// Only the id is kept, and the list is looked up again on each call; the result is null when the
// list is gone or is of another type.
CBaseListBox* CProfileDialog::GetList() const {
  return m_ListId == -1 ? nullptr : dynamic_cast<CBaseListBox*>(FindChildById(m_ListId));
}

// The notes and the new-profile dialog may come later in the layer than this
// dialog, so Show subscribes again (a repeated subscription is ignored).
void CProfileDialog::Subscribe() {
  if (CBaseListBox* list = GetList()) {
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_EDIT_ACCEPT, list, this, &OnEditAccept);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ITEM_REMOVED, list, this,
                                 &OnItemRemoved);
  }
  struct TBinding {
    CBaseGui* sender;
    int event;
    GuiEventCallback callback;
  };
  // MainMenuDialog gives null for a dialog that does not exist yet; the loop skips that entry and
  // a later Subscribe picks it up. The lambdas capture nothing and get the dialog through the
  // context argument.
  const TBinding bindings[] = {
      {FindChild("button_new"), GE_ACTIVATE, [](void*, void* c) { Self(c)->NewProfile(); }},
      {FindChild("button_rename"), GE_ACTIVATE, [](void*, void* c) { Self(c)->RenameSelected(); }},
      {FindChild("button_delete"), GE_ACTIVATE, [](void*, void* c) { Self(c)->AskDelete(); }},
      {MainMenuDialog("delete_profile_confirm_dialog"), GE_DIALOG_OK,
       [](void*, void* c) { Self(c)->DeleteSelected(); }},
      {MainMenuDialog("new_profile_dialog"), GE_DIALOG_OK,
       [](void*, void* c) { Self(c)->RefreshList(); }},
  };
  for (const TBinding& binding : bindings)
    if (binding.sender)
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, binding.event, binding.sender, this,
                                   binding.callback);
}

void CProfileDialog::Show() {
  CXDialog::Show();
  Subscribe();
  RefreshList();
}

void CProfileDialog::Update(float dt) {
  CXDialog::Update(dt);
  const CBaseListBox* list = GetList();
  // Outside these two states the button is left alone; Close enables it again, so an edit that
  // stopped on empty text does not leave it off.
  if (!list || (list->GetState() != LS_EDITING && list->GetState() != LS_EDIT_REQUESTED)) return;
  if (CBaseGui* ok = FindChild("button_ok")) ok->SetEnabled(!list->GetEditText().empty());
}

void CProfileDialog::Close(bool ok) {
  if (!IsVisible() || !IsEnabled()) return;
  CBaseListBox* list = GetList();
  // Ended before the selection is read below, so the choice is taken from a list no longer being
  // edited.
  if (list) list->CancelEdit();
  if (ok) {
    // Without a list, a selected row or a player's row, OK still closes the dialog and the current
    // profile stays as it was.
    const CListBoxBaseElement* item = list ? list->GetItem(list->GetSelected()) : nullptr;
    if (item && item->data == kPlayerRow && !item->text.empty())
      g_ProfileManager.SetCurrentProfile(item->text);
  } else {
    g_ProfileManager.ClearMissingCurrent();
  }
  m_Editing = false;
  m_MakingNew = false;
  m_RenamedName.clear();
  SetButtonsEnabled(true);
  if (CBaseGui* okButton = FindChild("button_ok")) okButton->SetEnabled(true);
  CXDialog::Close(ok);
}

void CProfileDialog::SetButtonsEnabled(bool enabled) {
  for (const char* name : kEditButtons)
    if (CBaseGui* button = FindChild(name)) button->SetEnabled(enabled);
  // This second pass holds "button_new" to the limit: with a limit of 5 and five players it stays
  // off while the other two are turned on.
  if (CBaseGui* button = FindChild("button_new"))
    button->SetEnabled(enabled && BelowProfileLimit());
}

void CProfileDialog::RefreshList() {
  CBaseListBox* list = GetList();
  if (!list) return;
  list->Clear();
  const TProfile* current = g_ProfileManager.GetCurrentProfile();
  int index = 0;
  for (const auto& [name, profile] : g_ProfileManager.GetProfiles()) {
    // With Ann, Bob and Cid in the list and Bob current, index is 1 when his row is added, and
    // that row is selected.
    if (list->AddText(name, kPlayerRow, nullptr) && current && current->name == name)
      list->SetSelected(index);
    ++index;
  }
  // The rows an edit referred to have been cleared, so the edit state goes with them.
  m_Editing = false;
  m_MakingNew = false;
  m_RenamedName.clear();
  SetButtonsEnabled(true);
}

void CProfileDialog::NewProfile() {
  if (!BelowProfileLimit()) return;
  // The dialog is used only when it exists and authorize_menu_behavior is set. Otherwise an empty
  // row is added to the list, and its name comes back through CommitEdit.
  if (CXDialog* dialog = MainMenuDialog("new_profile_dialog");
      dialog && g_GameParams.authorize_menu_behavior) {
    dialog->Show();
    return;
  }
  CBaseListBox* list = GetList();
  if (!list) return;
  list->AddEmptyItem();
  m_Editing = true;
  m_MakingNew = true;
}

void CProfileDialog::RenameSelected() {
  CBaseListBox* list = GetList();
  const CListBoxBaseElement* item = list ? list->GetItem(list->GetSelected()) : nullptr;
  if (!item || item->data != kPlayerRow) return;
  if (auto* dialog = dynamic_cast<CEditProfileDialog*>(MainMenuDialog("edit_profile_dialog"))) {
    dialog->SetProfileName(item->text);
    dialog->Show();
  } else {
    // CommitEdit needs the old name as the key for RenameProfile. It also marks a rename as under
    // way, since an accepted edit with this empty and no new row is ignored.
    m_RenamedName = item->text;
    list->EditSelected();
    m_Editing = true;
  }
  SetButtonsEnabled(false);
}

void CProfileDialog::OnEditAccept(void* /*sender*/, void* context) { Self(context)->CommitEdit(); }

void CProfileDialog::CommitEdit() {
  CBaseListBox* list = GetList();
  if (!list) return;
  // Trimmed before the checks, so "Ann" with two spaces after it is looked up and stored as "Ann".
  const std::u16string name = TrimTrailingSpaces(list->GetEditText());
  if (m_MakingNew) {
    // The list has dropped the placeholder row; a refused name gets a new
    // one, showing what was typed.
    const auto typeAgain = [list, &name] {
      list->AddEmptyItem();
      if (CListBoxBaseElement* item = list->GetItem(list->GetSelected())) item->text = name;
    };
    // typeAgain leaves m_MakingNew set, so the next accepted text lands in this branch again.
    if (name.empty()) return typeAgain();
    if (!g_ProfileManager.FindProfileNoCase(name) &&
        !g_ProfileManager.AddProfile(name, FirstRankName()))
      return typeAgain();
    // RefreshList also resets the edit state, so FinishEdit is not needed here. The selection has
    // to come after it, because it clears the rows and selects the current player.
    RefreshList();
    for (int i = 0; i < list->GetCount(); ++i)
      if (list->GetItem(i)->text == name) list->SetSelected(i);
    return;
  }
  if (m_RenamedName.empty()) return;
  CListBoxBaseElement* item = list->GetItem(list->GetSelected());
  if (!item) return FinishEdit();
  // The edit starts again with m_RenamedName still set, so the next accepted text renames the same
  // player.
  if (name.empty()) return list->EditSelected();
  // In the list even the player's own name in another case counts as taken.
  if (g_ProfileManager.FindProfileNoCase(name)) {
    list->EditSelected();
    ShowMainMenuDialog("profile_already_exist_dialog");
    return;
  }
  // Read before the rename, while the manager still knows the player by the old name.
  const bool wasCurrent = g_ProfileManager.GetCurrentName() == m_RenamedName;
  if (!g_ProfileManager.RenameProfile(m_RenamedName, name)) return list->EditSelected();
  if (wasCurrent) g_ProfileManager.SetCurrentProfile(name);
  // Only the text changes and the row keeps its place; the name order comes back with the next
  // RefreshList.
  item->text = name;
  FinishEdit();
}

void CProfileDialog::FinishEdit() {
  m_Editing = false;
  m_MakingNew = false;
  m_RenamedName.clear();
  SetButtonsEnabled(true);
}

// Deletes the profile behind a row the list has removed. A row that is not a player's takes no
// profile with it.
void CProfileDialog::OnItemRemoved(void* /*sender*/, void* context) {
  const CBaseListBox* list = Self(context)->GetList();
  const CListBoxBaseElement* item = list ? list->GetEventItem() : nullptr;
  if (item && item->data == kPlayerRow) g_ProfileManager.RemoveProfile(item->text);
}

// With the confirm dialog nothing is deleted yet; its OK comes back to DeleteSelected through the
// binding made in Subscribe.
void CProfileDialog::AskDelete() {
  if (CXDialog* confirm = MainMenuDialog("delete_profile_confirm_dialog"))
    confirm->Show();
  else
    DeleteSelected();
}

void CProfileDialog::DeleteSelected() {
  if (g_ProfileManager.GetProfiles().size() <= 1 && !g_GameParams.authorize_menu_behavior) return;
  CBaseListBox* list = GetList();
  if (!list) return;
  // The profile itself is removed by OnItemRemoved. Without that subscription RefreshList would
  // bring the row back from the manager.
  list->RemoveSelectedNotify();
  RefreshList();
  if (g_ProfileManager.GetProfiles().empty()) {
    if (auto* dialog = dynamic_cast<CNewProfileDialog*>(MainMenuDialog("new_profile_dialog"))) {
      // Show has to come first: it empties the field and turns the suggestion off, which would
      // undo the two calls below.
      dialog->Show();
      dialog->SetDefaultName();
      dialog->EnableNameEdit(true);
    }
  }
  if (CBaseGui* button = FindChild("button_new")) button->SetEnabled(BelowProfileLimit());
}
