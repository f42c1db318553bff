#include "gui/XDialog.h"

#include "gui/GuiManager.h"

bool CXDialog::Init() {
  if (!CBaseGui::Init()) return false;
  if (m_Visible && m_Enabled) m_DialogState = DS_PINNED;
  if (m_DialogState == DS_PINNED) g_GuiManager.PushModalDialog(this);
  return true;
}

bool CXDialog::IsActiveDialog() const { return g_GuiManager.GetActiveDialog() == this; }
