/*
 * Shows help as a row of page sprites with next and previous buttons. Init loads the pages and
 * subscribes the buttons and the fader; a button event goes to Flip, which changes m_Page,
 * refreshes picture and buttons, and starts a fade that Update runs down to zero. The fader's
 * event, sent once it covers the screen, closes the dialog.
 */
#include "dialogs/HelpDialog.h"

#include "dialogs/BookFiles.h"
#include "dialogs/BookText.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ResourceSet.h"
#include "media/GuiEventRegistry.h"

namespace {

constexpr int kBookZOrder = 50;
constexpr float kFadeSpeed = 500.0f;  // per second

void ShowButton(CBaseGui* button, bool on) {
  if (!button) return;
  button->SetVisible(on);
  button->SetEnabled(on);
}

}  // namespace

CHelpDialog::CHelpDialog() { SetZOrder(kBookZOrder); }

// The fader is registered as sender by its CBlackBlender base pointer, which can differ from this
// under multiple inheritance, so Init and the destructor need the same cast.
CHelpDialog::~CHelpDialog() { g_GuiEventRegistry.ForgetSender(static_cast<CBlackBlender*>(this)); }

bool CHelpDialog::Init() {
  if (!CXDialog::Init()) return false;
  static_cast<void>(Clear());
  if (!LoadPages()) g_Engine->System_Log("Help pages '%s' not read", kHelpPagesFile);
  // Both backgrounds leave the normal child drawing so that Render can put them beneath the other
  // children.
  for (const char* name : {"BgBackGround", "MainBackGround"})
    if (CBaseGui* child = FindChild(name)) child->SetManualRender(true);
  if (CBaseGui* next = FindChild("button_next"))
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, next, this, &OnNext);
  if (CBaseGui* prev = FindChild("button_prev"))
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, prev, this, &OnPrev);
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, static_cast<CBlackBlender*>(this),
                               this, &OnFaderCovered);
  return true;
}

bool CHelpDialog::LoadPages() {
  std::string text;
  if (!ReadBookText(kHelpPagesFile, text)) return false;
  TBookPagesFile file;
  if (!ReadBookPages(kHelpPagesFile, text.c_str(), file)) return false;
  // A repeated load reuses the resource set already made; the page sprites are raw pointers
  // obtained from it.
  if (!m_Resources) m_Resources = MakeBookResources(file.resources);
  if (!m_Resources) return false;
  m_Pages.clear();
  // A name without a sprite is skipped and later pages move up: five names with one missing give
  // four pages.
  for (const std::string& name : file.names)
    if (engQuadSprite* sprite = m_Resources->GetSprite(name)) m_Pages.push_back(sprite);
  return true;
}

void CHelpDialog::Show() {
  CXDialog::Show();
  ShowPage();
  UpdateButtons();
  for (const char* name : {"BgBackGround", "MainBackGround"})
    if (CBaseGui* child = FindChild(name)) child->SetAlpha(0);
}

void CHelpDialog::ShowPage() {
  if (m_Page < 0 || m_Page >= GetPageCount()) return;
  if (CBaseGui* main = FindChild("MainBackGround")) {
    main->CAnimObject::Release();
    main->SetSprite(m_Pages[size_t(m_Page)]);
  }
}

void CHelpDialog::UpdateButtons() {
  // With three pages, page 0 offers only next, page 1 both, and page 2 only previous.
  ShowButton(FindChild("button_next"), m_Page < GetPageCount() - 1);
  ShowButton(FindChild("button_prev"), m_Page > 0);
}

void CHelpDialog::Flip(bool forward) {
  // A click during a running fade is dropped, so one fade covers one page change at most.
  if (m_FadeLevel > 0.0f || m_Pages.empty()) return;
  m_FadeLevel = 255.0f;
  // Taken before m_Page moves, as afterwards the index names the new page.
  if (m_Page >= 0 && m_Page < GetPageCount()) m_PreviousPage = m_Pages[size_t(m_Page)];
  if (forward && m_Page < GetPageCount() - 1) ++m_Page;
  if (!forward && m_Page > 0) --m_Page;
  ShowPage();
  UpdateButtons();
}

void CHelpDialog::Update(float dt) {
  CXDialog::Update(dt);
  CBlackBlender::Update(dt);
  MoveTowardsValue(&m_FadeLevel, 0.0f, kFadeSpeed);
  if (m_FadeLevel <= 0.0f) m_PreviousPage = nullptr;
}

void CHelpDialog::Render() {
  // Order matters: backgrounds first, then the dialog's children, and the fader last so that its
  // black covers them all.
  RenderChild("BgBackGround");
  RenderChild("MainBackGround");
  CXDialog::Render();
  CBlackBlender::Render();
}

void CHelpDialog::Close(bool /*ok*/) { CXDialog::Close(true); }

// The page pointers are dropped together with the resource set they came from, so none outlives it
// here.
void CHelpDialog::Release() {
  CBaseGui::Release();
  m_Resources.reset();
  m_Pages.clear();
  m_PreviousPage = nullptr;
}

void CHelpDialog::OnNext(void*, void* context) { static_cast<CHelpDialog*>(context)->Flip(true); }
void CHelpDialog::OnPrev(void*, void* context) { static_cast<CHelpDialog*>(context)->Flip(false); }
void CHelpDialog::OnFaderCovered(void*, void* context) {
  static_cast<CHelpDialog*>(context)->CXDialog::Close(true);
}
