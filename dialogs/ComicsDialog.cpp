/*
 * Steps through full-screen pages under a fader. SetPages sets state 1, Update moves through the
 * pages and then to state 2, and the next update starts the fade out and sets state 0. The fader's
 * covered event then closes the dialog, and OnFaderCovered tells the two fades apart by that
 * state.
 */
#include "dialogs/ComicsDialog.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ResourceSet.h"
#include "engine/ViewDrawing.h"
#include "media/GuiEventRegistry.h"
#include "world/SceneRequest.h"

namespace {

constexpr int kLeftButton = 1;

void SetSceneFader(float level) {
  // The hook may be unset, in which case the scene's fader is left alone.
  if (g_SceneFaderLevel) g_SceneFaderLevel(level);
}

}  // namespace

CComicsDialog::~CComicsDialog() {
  g_GuiEventRegistry.ForgetSender(static_cast<CBlackBlender*>(this));
}

bool CComicsDialog::Init() {
  if (!CXDialog::Init()) return false;
  // Before the main resources exist the veil keeps its level.
  static_cast<void>(Clear());
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, static_cast<CBlackBlender*>(this),
                               this, &OnFaderCovered);
  return true;
}

void CComicsDialog::SetPages(const std::vector<std::string>& names, engResourceSet* resources) {
  m_Pages.clear();
  // State and page index keep their values here, so only a call with resources starts a comic.
  if (!resources) return;
  for (const std::string& name : names)
    if (engQuadSprite* sprite = resources->GetSprite(name)) m_Pages.push_back(sprite);
  m_PageIndex = 0;
  m_State = 1;
}

void CComicsDialog::Show() {
  CXDialog::Show();
  Start(true, false, false, nullptr);
  m_PageTimer = 0.0f;
  SetSceneFader(0.0f);
}

void CComicsDialog::Close(bool /*ok*/) {
  if (m_State == 0) return;
  Start(false, false, false, nullptr);
  // State 0 is what lets OnFaderCovered close the dialog when this fade has covered the screen.
  m_State = 0;
}

void CComicsDialog::Update(float dt) {
  CXDialog::Update(dt);
  CBlackBlender::Update(dt);
  const bool held = g_Engine->Input_IsKeyHeld(kLeftButton);
  if (m_State == 1) {
    m_PageTimer += dt;
    // A click counts on release: the button was held last frame and is not now. Holding it does
    // not stop the page timer.
    if (m_PageTimer >= kPageTime || (m_MouseHeldLastFrame && !held)) {
      m_PageTimer = 0.0f;
      m_MouseHeldLastFrame = held;
      // The size is cast before the subtraction, because an unsigned 0 - 1 would wrap. With three
      // pages the index goes 0, 1, 2 and then the state becomes 2; with none, the first timeout or
      // click ends the comic.
      if (m_PageIndex < int(m_Pages.size()) - 1)
        ++m_PageIndex;
      else
        m_State = 2;
      return;
    }
  } else if (m_State == 2) {
    Start(false, false, false, nullptr);
    m_State = 0;
  }
  m_MouseHeldLastFrame = held;
}

void CComicsDialog::OnFaderCovered(void* /*sender*/, void* context) {
  auto* self = static_cast<CComicsDialog*>(context);
  // The fade-in's covered event comes while the pages run.
  if (self->m_State != 0) return;
  // The base close is named outright, since this class's own Close returns at once in state 0.
  self->CXDialog::Close(true);
  // The scene stays black and fades in by itself.
  SetSceneFader(255.0f);
}

void CComicsDialog::Render() {
  if (m_PageIndex >= 0 && m_PageIndex < int(m_Pages.size()))
    DrawSpriteEx(m_Pages[size_t(m_PageIndex)], 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, nullptr, nullptr);
  CXDialog::Render();
  CBlackBlender::Render();
}
