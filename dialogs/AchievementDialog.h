// The achievement pop-up dialog (the template "achiev_dialog" and its copies):
// modeless, it asks the pop-up queue to remove it when pressed or when its
// life time (the game parameter achiev_dlg_life_time when made) is over; a
// press elsewhere does not hold its timer.
#pragma once

#include <memory>

#include "gui/XDialog.h"

class CAchievementDialog : public CXDialog {
 public:
  CAchievementDialog();
  // A CAchievementDialog with the template's fields, timer and life time and
  // copies of its children, under that name.
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;
  void Show() override;
  void Update(float dt) override;
  bool IsModeless() const override { return true; }

  float GetShownTime() const { return m_ShownTime; }
  float GetLifeTime() const { return m_LifeTime; }

 private:
  float m_ShownTime = 0.0f;  // seconds since shown
  float m_LifeTime = 0.0f;
};
