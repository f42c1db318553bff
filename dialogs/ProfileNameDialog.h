// The base of the two name dialogs: the name field "edit_profile" and
// "button_ok", enabled exactly while the typed name counts; Enter closes
// with OK when it does.
#pragma once

#include <string>

#include "gui/XDialog.h"

class CEditField;

class CProfileNameDialog : public CXDialog {
 public:
  // Keeps the field and "button_ok"; the field ends its edit only by Enter,
  // so a press on Cancel never accepts the name.
  bool Init() override;
  void Update(float dt) override;

  CEditField* GetNameField() const { return m_Field; }
  // The field's text as typed; empty without a field.
  std::u16string GetTypedName() const;

 protected:
  // Editing goes on with the caret at the end.
  void RestartEdit();

 private:
  static void OnEnter(void* sender, void* context);

  CEditField* m_Field = nullptr;
  CBaseGui* m_OkButton = nullptr;
};
