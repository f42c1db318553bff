/*
 * Adds a checked flag and exclusive groups to the latching button. Checking a box through
 * SetChecked clears the other enabled boxes with the same group number in its container; group 0
 * means no group.
 */
#include "gui/CheckBox.h"

#include "engine/LeadingNumber.h"
#include "gui/GuiContainer.h"
#include "gui/GuiManager.h"
#include "gui/GuiWalk.h"

bool CCheckBox::Init() {
  (void)CButton::Init();
  // Set after CButton::Init so that "subtype" and "subsubtype" cannot change them.
  m_HitShape = 0;
  m_Latching = 1;
  m_Group = LeadingInt(GetParam("mutex").c_str());
  return true;
}

void CCheckBox::SetChecked(bool checked) {
  SetButtonState(checked ? BS_PRESSED : BS_NORMAL);
  m_Checked = checked;
  UncheckGroup(checked);
}

void CCheckBox::UncheckGroup(bool checked) {
  // Unchecking leaves the others alone, so a group may end up with no box checked.
  if (m_Group == 0 || !checked) return;
  // A box without an owner looks for its group in the current layer's container.
  const CBaseGui* owner = g_GuiManager.FindOwner(this);
  CGuiContainer* container = owner ? owner->GetChildContainer()
                                   : g_GuiManager.GetLayerContainer(g_GuiManager.GetCurrentLayer());
  if (!container) return;
  CGuiWalk walk;
  for (size_t i = 0; i < container->Controls().size(); ++i) {
    auto* box = dynamic_cast<CCheckBox*>(container->Controls()[i]);
    if (!box || box == this || box->GetGroup() != m_Group || !box->IsEnabled()) continue;
    box->SetButtonState(BS_NORMAL);
    box->m_Checked = false;
  }
}

void CCheckBox::OnClickHook(bool clicked) {
  if (clicked || m_Group == 0) {
    UncheckGroup(clicked);
  } else {
    SetButtonState(BS_PRESSED);
    m_Checked = true;
  }
}

void CCheckBox::OnClick() {
  // A locked box that is checked ignores the click entirely: no state change and no GE_ACTIVATE.
  if (m_Locked && m_Checked) return;
  if (m_Checked) {
    SetButtonState(BS_NORMAL);
    m_Checked = false;
  } else {
    OnClickHook(false);
  }
  CButton::OnClick();
}

void CCheckBox::CopyFrom(const CCheckBox& other) {
  if (this == &other) return;
  CButton::CopyFrom(other);
  m_Group = other.m_Group;
  m_Checked = other.m_Checked;
  m_Locked = other.m_Locked;
}

void CCheckBox::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  if (!out) {
    auto copy = std::make_unique<CCheckBox>();
    copy->CopyFrom(*this);
    out = std::move(copy);
  }
  CBaseGui::Clone(name, out);
}
