/*
 * Takes a typed player name through its checks and makes it the current profile. Show starts with
 * an empty field, and SetDefaultName with EnableNameEdit(true) can then offer a suggested name.
 * While the suggestion stands, three field events lead to static handlers that adjust the text and
 * then call EndSuggestion. On OK, Close checks the name and hands it to MakeProfile, and the
 * dialog closes only when that succeeds.
 */
#include "dialogs/NewProfileDialog.h"

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/ProfileNameRules.h"
#include "engine/TextConvert.h"
#include "gui/EditField.h"
#include "media/GuiEventRegistry.h"
#include "xml/GameParams.h"

namespace {

// EnableNameEdit unsubscribes by this list, so it has to match the events subscribed there.
constexpr int kSuggestionEvents[] = {GE_CHAR_ADDED, GE_CHAR_DELETED, GE_CARET_MOVED};

}  // namespace

void CNewProfileDialog::Show() {
  CXDialog::Show();
  EnableNameEdit(false);
  if (CEditField* field = GetNameField()) {
    field->SetText(u"");
    field->BeginEdit();
  }
  // The pending flag is tested as well as the list, since the placeholder made at start-up can
  // fill the list before the player has a name.
  if (CBaseGui* cancel = FindChild("button_cancel"))
    cancel->SetEnabled(!g_ProfileManager.GetProfiles().empty() && !g_FirstProfilePending);
}

void CNewProfileDialog::SetDefaultName() {
  CEditField* field = GetNameField();
  if (!field) return;
  std::u16string name;
  // A bad byte shows as it is.
  static_cast<void>(Utf8ToWide(g_GameParams.default_player_name, name));
  field->SetText(name);
  field->BeginEdit();
}

void CNewProfileDialog::EnableNameEdit(bool on) {
  CEditField* field = GetNameField();
  if (!field) return;
  field->SetUseFirstFont(!on);
  // A call that changes nothing stops here and leaves the subscriptions alone; the font has been
  // set by then in either case.
  if (on == m_Suggesting) return;
  m_Suggesting = on;
  if (!on) {
    // The removal is queued; EndSuggestion gets here from inside a handler of one of these events.
    for (int event : kSuggestionEvents)
      g_GuiEventRegistry.QueueUnsubscribe(GUI_CHANNEL_INTERFACE, event, this);
    return;
  }
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_CHAR_ADDED, field, this,
                               &OnSuggestionTyped);
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_CHAR_DELETED, field, this,
                               &OnSuggestionDeleted);
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_CARET_MOVED, field, this,
                               &OnSuggestionKept);
}

void CNewProfileDialog::EndSuggestion() {
  EnableNameEdit(false);
  RestartEdit();
}

// With "Player" suggested, typing x gives "Playerx", and substr from index 6 leaves "x". The test
// for empty text keeps size() - 1 from wrapping around.
void CNewProfileDialog::OnSuggestionTyped(void* /*sender*/, void* context) {
  auto* dialog = static_cast<CNewProfileDialog*>(context);
  if (CEditField* field = dialog->GetNameField()) {
    const std::u16string typed = field->GetTextWithoutCaret();
    // The character just typed; the caret stood at the end of the suggestion.
    field->SetText(typed.empty() ? std::u16string() : typed.substr(typed.size() - 1));
  }
  dialog->EndSuggestion();
}

void CNewProfileDialog::OnSuggestionDeleted(void* /*sender*/, void* context) {
  auto* dialog = static_cast<CNewProfileDialog*>(context);
  if (CEditField* field = dialog->GetNameField()) field->SetText(u"");
  dialog->EndSuggestion();
}

void CNewProfileDialog::OnSuggestionKept(void* /*sender*/, void* context) {
  static_cast<CNewProfileDialog*>(context)->EndSuggestion();
}

bool CNewProfileDialog::MakeProfile(const std::u16string& name) {
  if (!g_FirstProfilePending) {
    if (!g_ProfileManager.AddProfile(name, FirstRankName())) return false;
    g_ProfileManager.SetCurrentProfile(name);
    return true;
  }
  // The placeholder made at start-up goes only once the player's own
  // profile exists, so a refused name loses nothing.
  const TProfile* placeholder = g_ProfileManager.GetCurrentProfile();
  // Copied by value, so the name does not depend on the pointer once the manager's profiles
  // change.
  const std::u16string placeholderName = placeholder ? placeholder->name : std::u16string();
  if (!g_ProfileManager.AddProfile(name, FirstRankName())) return false;
  // When the player picks the placeholder's own name, removing it would take the player's profile
  // away.
  if (!placeholderName.empty() && placeholderName != name)
    g_ProfileManager.RemoveProfile(placeholderName);
  g_ProfileManager.SetCurrentProfile(name);
  g_FirstProfilePending = false;
  return true;
}

void CNewProfileDialog::Close(bool ok) {
  if (!IsVisible() || !IsEnabled()) return;
  if (!ok) {
    if (!g_ProfileManager.GetCurrentProfile()) return;
  } else {
    const std::u16string name = GetTypedName();
    if (!IsValidProfileName(name)) return;
    // The check for a taken name is skipped while the first profile is pending, when the
    // placeholder itself could be the match.
    if (!g_FirstProfilePending && g_ProfileManager.FindProfileNoCase(name)) {
      ShowMainMenuDialog("profile_already_exist_dialog");
      RestartEdit();
      return;
    }
    if (!MakeProfile(name)) {
      RestartEdit();
      return;
    }
  }
  // An accepted OK and an allowed Cancel both come through here, so the suggestion and the edit
  // end before the base closes the dialog.
  EnableNameEdit(false);
  if (CEditField* field = GetNameField()) field->EndEdit();
  CXDialog::Close(ok);
}
