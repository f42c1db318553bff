// A latching button: a click checks it, the next unchecks it, and boxes of
// the same "mutex" group in one container uncheck each other. A locked,
// checked box ignores clicks.
#pragma once

#include <memory>

#include "gui/Button.h"

class CCheckBox : public CButton {
 public:
  // A box hit test, latching, and the group from "mutex" (0: none).
  bool Init() override;
  int GetGroup() const override { return m_Group; }
  void OnClickHook(bool clicked) override;
  void OnClick() override;
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;

  // Checked shows pressed; checking unchecks the group.
  void SetChecked(bool checked);
  bool IsChecked() const { return m_Checked; }
  // With checked: every other enabled box of the same group in the
  // container holding this one (or the layer's) is unchecked.
  void UncheckGroup(bool checked);
  void SetLocked(bool locked) { m_Locked = locked; }
  bool IsLocked() const { return m_Locked; }
  void CopyFrom(const CCheckBox& other);

 protected:
  void LatchPress() override { SetChecked(true); }

 private:
  int m_Group = -1;
  bool m_Checked = false;
  bool m_Locked = false;
};
