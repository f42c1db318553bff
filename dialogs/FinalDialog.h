// The final picture ("FinalDialog"): shown when a finished game's record
// asks for one, it closes itself with ok after three seconds, or at once on
// a press of the left button or Enter.
#pragma once

#include "gui/XDialog.h"

class CFinalDialog : public CXDialog {
 public:
  static constexpr float kDuration = 3.0f;

  void Update(float dt) override;
  void Close(bool ok) override;
  // Ignored while the picture is up.
  void Show() override;

  bool IsActive() const { return m_Active; }
  float GetTimer() const { return m_Timer; }

 private:
  bool m_Active = false;
  float m_Timer = 0.0f;
};
