// The new profile dialog ("new_profile_dialog"): a name typed for a new
// player, who becomes the current one. At first start it replaces the
// placeholder profile made at start-up, and Cancel is refused while no
// player exists.
#pragma once

#include "dialogs/ProfileNameDialog.h"

class CNewProfileDialog : public CProfileNameDialog {
 public:
  // An empty name being edited in the first font; "button_cancel" enabled
  // only when a profile exists and it is not the first start.
  void Show() override;
  // OK: a name that does not count does nothing; a name taken (ignoring
  // case) shows "profile_already_exist_dialog" and editing goes on, as it
  // does when the manager refuses the name. Cancel is refused while no
  // current profile exists.
  void Close(bool ok) override;
  // default_player_name becomes the text, being edited.
  void SetDefaultName();
  // On: the suggestion shows in the field's second font until the player
  // types (the first character replaces it), deletes (it empties) or moves
  // the caret (it stays); then the first font.
  void EnableNameEdit(bool on);

 private:
  static void OnSuggestionTyped(void* sender, void* context);
  static void OnSuggestionDeleted(void* sender, void* context);
  static void OnSuggestionKept(void* sender, void* context);
  // The suggestion is left: the three events go and the first font returns.
  void EndSuggestion();
  // The manager makes the typed profile current; false when it refused.
  bool MakeProfile(const std::u16string& name);

  bool m_Suggesting = false;
};
