// The profile edit dialog ("edit_profile_dialog"): renames one player.
#pragma once

#include <string>
#include <string_view>

#include "dialogs/ProfileNameDialog.h"

class CEditProfileDialog : public CProfileNameDialog {
 public:
  // The player whose name is edited (set before Show).
  void SetProfileName(std::u16string_view name) { m_ProfileName = name; }
  const std::u16string& GetProfileName() const { return m_ProfileName; }
  // The player's name, being edited.
  void Show() override;
  // OK with a name that does not count does nothing; a name another player
  // has (ignoring case) shows "profile_already_exist_dialog" and editing
  // goes on, as it does when the manager refuses the rename. Either way
  // out, the profile dialog's list shows the names again and its buttons
  // are enabled.
  void Close(bool ok) override;

 private:
  std::u16string m_ProfileName;
};
