/*
 * Checks a typed name and renames the profile chosen with SetProfileName, which has to be called
 * before each Show because Close clears it. A refused name leaves the dialog open.
 */
#include "dialogs/EditProfileDialog.h"

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/ProfileDialog.h"
#include "dialogs/ProfileNameRules.h"
#include "gui/EditField.h"

void CEditProfileDialog::Show() {
  CXDialog::Show();
  if (CEditField* field = GetNameField()) {
    field->SetText(m_ProfileName);
    field->BeginEdit();
  }
}

void CEditProfileDialog::Close(bool ok) {
  if (!IsVisible() || !IsEnabled()) return;
  if (ok) {
    const std::u16string name = GetTypedName();
    if (!IsValidProfileName(name)) return;
    // The player's own name in another case is no collision.
    const TProfile* other = g_ProfileManager.FindProfileNoCase(name);
    if (other && other->name != m_ProfileName) {
      RestartEdit();
      ShowMainMenuDialog("profile_already_exist_dialog");
      return;
    }
    if (name != m_ProfileName) {
      // Asked before the rename, while m_ProfileName is still the profile's name; afterwards the
      // current profile is selected again under its new one.
      const bool wasCurrent = g_ProfileManager.GetCurrentName() == m_ProfileName;
      if (!g_ProfileManager.RenameProfile(m_ProfileName, name)) {
        RestartEdit();
        return;
      }
      if (wasCurrent) g_ProfileManager.SetCurrentProfile(name);
    }
  }
  // Cancel and an unchanged name arrive here too, without touching the manager.
  if (CEditField* field = GetNameField()) field->EndEdit();
  if (auto* profiles = dynamic_cast<CProfileDialog*>(MainMenuDialog("profile_dialog")))
    profiles->RefreshList();
  CXDialog::Close(ok);
  m_ProfileName.clear();
}
