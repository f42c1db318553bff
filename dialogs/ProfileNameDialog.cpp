/*
 * Looks up the name field and the OK button in Init and judges the typed text by one rule,
 * IsValidProfileName. Update applies it to the button, and OnEnter applies it to decide whether
 * Enter closes the dialog. A dialog without the field behaves as if the name were empty.
 */
#include "dialogs/ProfileNameDialog.h"

#include "dialogs/ProfileNameRules.h"
#include "gui/EditField.h"
#include "media/GuiEventRegistry.h"

bool CProfileNameDialog::Init() {
  if (!CXDialog::Init()) return false;
  m_OkButton = FindChild("button_ok");
  m_Field = dynamic_cast<CEditField*>(FindChild("edit_profile"));
  if (m_Field) {
    m_Field->SetEndOnClickOutside(false);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_EDIT_ACCEPT, m_Field, this, &OnEnter);
  }
  return true;
}

void CProfileNameDialog::Update(float dt) {
  if (m_OkButton) m_OkButton->SetEnabled(IsValidProfileName(GetTypedName()));
  CXDialog::Update(dt);
}

std::u16string CProfileNameDialog::GetTypedName() const {
  return m_Field ? m_Field->GetTextWithoutCaret() : std::u16string();
}

void CProfileNameDialog::RestartEdit() {
  if (m_Field) m_Field->BeginEdit();
}

void CProfileNameDialog::OnEnter(void* /*sender*/, void* context) {
  auto* dialog = static_cast<CProfileNameDialog*>(context);
  // Enter ends the field's edit; a name that does not count is typed on.
  if (!IsValidProfileName(dialog->GetTypedName())) {
    dialog->RestartEdit();
    return;
  }
  // Close is virtual, so a derived dialog can still refuse the name here.
  dialog->Close(true);
}
