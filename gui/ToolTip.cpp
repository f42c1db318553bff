/*
 * Lays out a tip whose middle piece stretches to its wrapped description. SetDescription measures
 * the text and stores the body height, SetPos uses that height to keep the tip on the screen, and
 * Render stretches the middle and stacks the three frame pieces. Set the description before the
 * position, or the clamp works with the previous height.
 */
#include "gui/ToolTip.h"

#include <algorithm>

#include "engine/ScreenSize.h"
#include "gui/GuiManager.h"
#include "gui/RichText.h"
#include "gui/Text.h"

bool CToolTip::Init() {
  // A tool tip works with whatever children it has.
  (void)CXDialog::Init();
  m_Up = FindChild("up");
  m_Middle = FindChild("middle");
  m_Down = FindChild("down");
  m_DescPicture = FindChild("spt_desc");
  m_Title = dynamic_cast<CText*>(FindChild("title_text"));
  m_Description = dynamic_cast<CRichText*>(FindChild("desc_text"));
  return true;
}

void CToolTip::Show() {
  SetVisible(true);
  g_GuiManager.PushModalDialog(this);
}

void CToolTip::Close(bool /*ok*/) {
  SetVisible(false);
  g_GuiManager.HideModalDialog(this);
}

void CToolTip::SetPos(float x, float y) {
  // The frame's top and bottom parts count, not only the body.
  float height = m_BodyHeight;
  // With a top and a bottom of 20 each, a body of 100 and a screen 768 high, y = 700 becomes 628.
  if (HasFrame()) height += float(m_Up->GetRect().height + m_Down->GetRect().height);
  x = std::max(x, 0.0f);
  y = std::max(y, 0.0f);
  if (x + float(m_Rect.width) > float(g_LogicalScreenWidth))
    x = float(g_LogicalScreenWidth - m_Rect.width);
  if (y + height > float(g_LogicalScreenHeight)) y = float(g_LogicalScreenHeight) - height;
  CXDialog::SetPos(x, y);
}

void CToolTip::SetTitle(std::u16string_view title) {
  if (m_Title) m_Title->SetText(title);
}

void CToolTip::SetDescription(std::u16string_view description) {
  if (!m_Description || !HasFrame()) return;
  m_Description->SetText(description);
  // The text's offset counts too: a text at y = 10 that is 60 high gives a body of 70.
  m_BodyHeight = m_Description->GetPos().y + m_Description->GetTextHeight();
}

void CToolTip::Render() {
  CXDialog::Render();
  if (!HasFrame()) return;
  m_Up->Move(0.0f, 0.0f);
  const TGuiRect middle = m_Middle->GetRect();
  const int body = int(m_BodyHeight);
  m_Middle->SetRect(middle.left, middle.top, middle.width, body);
  m_Middle->SetTextureRect(float(middle.left), float(middle.top), float(middle.width), float(body));
  const float top = float(m_Up->GetRect().height);
  m_Middle->Move(0.0f, top);
  m_Down->Move(0.0f, top + float(body));
}
