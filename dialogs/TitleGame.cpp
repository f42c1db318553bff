/*
 * Draws a title and a body text as wrapped lines over a parchment control, in two fonts named by a
 * layout file. Init loads the layout and the fonts, the text setters then cut their text by the
 * layout's character limits, and Render draws the stored lines. The setters therefore belong after
 * Init: with the default limit of 0 every word would get a line of its own.
 */
#include "dialogs/TitleGame.h"

#include <string>

#include "engine/BitmapFont.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "media/GuiEventRegistry.h"
#include "platform/modules/VfsModule.h"

namespace {

constexpr int kTitleZOrder = 50;

// How many modal dialogs are open: the top's place from the bottom, plus one.
int OpenModalCount() {
  CXDialog* top = g_GuiManager.GetTopModalDialog();
  return top ? ModalListPlace(top) + 1 : 0;
}

}  // namespace

CTitleGame::CTitleGame() { SetZOrder(kTitleZOrder); }

// CBlackBlender is a second base with an address of its own, so the cast decides which pointer the
// registry is asked to forget.
CTitleGame::~CTitleGame() { g_GuiEventRegistry.ForgetSender(static_cast<CBlackBlender*>(this)); }

bool CTitleGame::Init() {
  if (!CXDialog::Init()) return false;
  // Before the main resources exist the veil keeps its level.
  static_cast<void>(Clear());
  // A refused layout is only logged: Init goes on, and Render skips the texts whose font was not
  // made.
  if (!LoadLayout(kTitleLayoutFile))
    g_Engine->System_Log("Title layout '%s' refused: no file or a font missing", kTitleLayoutFile);
  // Drawn under the texts by Render, not among the children.
  if (CBaseGui* background = FindChild("BgBackGround")) background->SetManualRender(true);
  if (CBaseGui* close = FindChild("button_close"))
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, close, this, &OnClose);
  return true;
}

bool CTitleGame::LoadLayout(const char* path) {
  uint32_t size = 0;
  void* data = VfsReadFile(path, &size);
  if (!data) return false;
  const std::string text(static_cast<const char*>(data), size);
  VfsFreeFile(data);
  TTitleLayout layout;
  const bool whole = ReadTitleLayout(text.c_str(), layout);
  // A refusal after font_title was read goes on, so the title part and its font are still set;
  // without font_title the former m_Layout stays.
  if (layout.font_title.empty() && !whole) return false;
  m_Layout = layout;
  m_TitleFont = std::make_unique<engBitmapFont>(m_Layout.font_title.c_str());
  if (!whole) return false;
  m_TextFont = std::make_unique<engBitmapFont>(m_Layout.font_text.c_str());
  return true;
}

void CTitleGame::OnClose(void* /*sender*/, void* context) {
  static_cast<CTitleGame*>(context)->Close(true);
}

void CTitleGame::SetTitleText(const std::string& utf8) {
  if (!utf8.empty()) m_TitleLines = WrapTitleText(utf8, m_Layout.simbol_title);
}

void CTitleGame::SetBodyText(const std::string& utf8) {
  if (!utf8.empty()) m_BodyLines = WrapTitleText(utf8, m_Layout.simbol_text);
}

void CTitleGame::Show() {
  CXDialog::Show();
  if (CBaseGui* background = FindChild("BgBackGround")) background->SetAlpha(0);
}

void CTitleGame::Update(float dt) {
  CXDialog::Update(dt);
  CBlackBlender::Update(dt);
}

void CTitleGame::Render() {
  // The count alone decides, whichever dialog is on top; the veil is skipped too.
  if (OpenModalCount() > 1) return;
  float x0 = 0.0f, y0 = 0.0f;
  if (CBaseGui* background = FindChild("BgBackGround")) {
    x0 = GetPos().x + background->GetPos().x;
    y0 = GetPos().y + background->GetPos().y;
    background->Render();
  }
  // The dialog's alpha goes into the top byte over white, so the texts fade with the dialog: 128
  // gives 0x80FFFFFF.
  const uint32_t white = uint32_t(GetAlpha() & 0xFF) << 24 | 0xFFFFFFu;
  if (m_TitleFont) {
    m_TitleFont->SetColor(white);
    for (size_t i = 0; i < m_TitleLines.size(); ++i)
      m_TitleFont->Render(x0 + m_Layout.title_x,
                          y0 + m_Layout.title_y + m_Layout.indent_title * float(i),
                          FONT_ALIGN_CENTER, m_TitleLines[i]);
  }
  if (m_TextFont) {
    m_TextFont->SetColor(white);
    for (size_t i = 0; i < m_BodyLines.size(); ++i)
      m_TextFont->Render(x0 + m_Layout.text_x,
                         y0 + m_Layout.text_y + m_Layout.indent_text * float(i), FONT_ALIGN_LEFT,
                         m_BodyLines[i]);
  }
  CXDialog::Render();
  CBlackBlender::Render();
}

void CTitleGame::Close(bool /*ok*/) { CXDialog::Close(true); }

// The layout stays; without fonts Render skips the texts until LoadLayout makes them again.
void CTitleGame::Release() {
  CBaseGui::Release();
  m_TitleFont.reset();
  m_TextFont.reset();
  m_TitleLines.clear();
  m_BodyLines.clear();
}
