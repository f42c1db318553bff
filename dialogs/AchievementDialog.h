// The achievement pop-up dialog (the template "achiev_dialog" and its copies):
// modeless, it asks the pop-up queue to remove it when clicked or when its
// display time is over.
#pragma once

#include <memory>

#include "gui/XDialog.h"

class CAchievementDialog : public CXDialog {
 public:
  // A CAchievementDialog with the template's fields and copies of its
  // children, under that name.
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;
  void Show() override;
  // The dialog's update; a left press inside it, or the game parameter
  // achiev_dlg_life_time passed since it was shown, asks for its removal.
  void Update(float dt) override;
  bool IsModeless() const override { return true; }

  float GetShownTime() const { return m_ShownTime; }

 private:
  float m_ShownTime = 0.0f;  // seconds since shown
};
