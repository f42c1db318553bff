// The profile dialog ("profile_dialog"): the list of players
// ("list_profiles") with new, rename and delete; OK makes the chosen player
// the current one. Names typed into the list itself are committed here;
// each row that shows a player carries data 1, a row being made carries 0.
#pragma once

#include <string>

#include "gui/XDialog.h"

class CBaseListBox;

class CProfileDialog : public CXDialog {
 public:
  bool Init() override;
  // "button_new" by the profile limit; the list filled.
  void Show() override;
  // While a name is typed into the list, "button_ok" only with some text.
  void Update(float dt) override;
  // An edit in the list ends without commit. OK makes the selected player
  // current; Cancel forgets a current name no player has.
  void Close(bool ok) override;

  // The rows again, one per player in name order, the current one
  // selected; the buttons enabled again.
  void RefreshList();
  // What the buttons do.
  void NewProfile();
  void RenameSelected();
  // Through "delete_profile_confirm_dialog" when it exists, else at once.
  void AskDelete();
  // The last player stays unless authorize_menu_behavior is set; deleting
  // the last opens the new-profile dialog with the suggested name.
  void DeleteSelected();

  bool IsEditing() const { return m_Editing; }
  CBaseListBox* GetList() const;

 private:
  void Subscribe();
  void SetButtonsEnabled(bool enabled);
  // An inline name accepted by the list.
  void CommitEdit();
  void FinishEdit();
  static void OnEditAccept(void* sender, void* context);
  static void OnItemRemoved(void* sender, void* context);

  int m_ListId = -1;
  bool m_Editing = false;
  // A row being made (the list dropped its placeholder when the edit ended).
  bool m_MakingNew = false;
  // The player whose row is renamed in place.
  std::u16string m_RenamedName;
};
