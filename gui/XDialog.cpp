/*
 * Runs a dialog from loading to closing as a small state machine. Show lists the dialog and picks
 * the starting state, Update carries scale and opacity through growing and settling to idle, and
 * Render applies both around the base drawing. The emitters follow the same states: they start
 * when growth peaks and are stopped in idle once their timer has run out. Close, reached by Enter
 * or through the events of the ok and cancel children, puts the dialog back to idle, the one state
 * from which Show works.
 */
#include "gui/XDialog.h"

#include <algorithm>

#include "app/player/FrameFlags.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/LeadingNumber.h"
#include "engine/ScreenSize.h"
#include "gui/CursorSet.h"
#include "gui/GuiContainer.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/GuiWalk.h"
#include "gui/HintPosts.h"
#include "gui/InterfaceSound.h"
#include "gui/ModalDialogs.h"
#include "gui/ScreenLog.h"
#include "media/GuiEventRegistry.h"
#include "media/GuiMutex.h"
#include "media/MutexGuard.h"
#include "media/ParticleManager.h"
#include "xml/GameParams.h"
#include "xml/TRECT.h"

namespace {

constexpr int kMaxParticleDensity = 64;

constexpr int kLeftButton = 1;
// Growing overshoots full size up to this percentage; settling then brings the dialog back to 100.
constexpr float kPeakPercent = 120.0f;
constexpr float kAlphaSpeed = 400.0f;
constexpr float kParticleAlphaSpeed = 500.0f;

// Dialogs that close without the closing sound.
bool ClosesSilently(const std::string& name) {
  static const char* const kNames[] = {"global_map_dialog", "global_map_dialog_locations",
                                       "hint_splash", "dialog_dialogs_obj", "dialog_dialogs"};
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](const char* silent) { return name == silent; });
}

// Looks at the container's direct controls only, in their order. HitTest, GetRect and the particle
// placement all depend on this one control, so a background nested deeper has no effect on them.
CBaseGui* FirstBackground(const CGuiContainer* container) {
  if (!container) return nullptr;
  for (CBaseGui* control : container->Controls())
    if (control && control->GetType() == GT_BACKGROUND) return control;
  return nullptr;
}

bool UsableChild(const CBaseGui* child) {
  return child && child->IsEnabled() && child->IsVisible();
}

}  // namespace

// The registry holds this object as the raw context of CloseOk and CloseCancel; a subscription
// that outlived the dialog would call into freed memory.
CXDialog::~CXDialog() { g_GuiEventRegistry.UnsubscribeAll(this); }

bool CXDialog::Init() {
  if (!CBaseGui::Init()) return false;
  // Pinned keeps Update from animating the dialog and makes Show return before it would list it a
  // second time.
  if (m_Visible && m_Enabled) m_DialogState = DS_PINNED;

  const std::string ok = GetParam("ok_id");
  if (!ok.empty()) m_OkId = LeadingInt(ok.c_str());
  const std::string cancel = GetParam("cancel_id");
  if (!cancel.empty()) m_CancelId = LeadingInt(cancel.c_str());
  // The same text is used twice: its whole number switches the grow effect on, and further down
  // its fractional value becomes the particle time. "2.5" therefore turns growing on and lets the
  // particles run for 2.5 seconds.
  const std::string effect = GetParam("effect_active");
  m_EffectActive = LeadingInt(effect.c_str()) != 0;
  m_EffectAlphaOnly = LeadingInt(GetParam("effect_active_only_alpha").c_str()) != 0;
  m_ParticleName = GetParam("particle");
  const std::string density = GetParam("density_particle");
  // Each unit of density is an emitter of its own: a huge figure would stall
  // the load and fill memory.
  m_ParticleDensity =
      density.empty() ? 1 : std::clamp(LeadingInt(density.c_str()), 1, kMaxParticleDensity);

  SubscribeOkCancel();

  CreateEmitters();
  if (m_DialogState == DS_PINNED) g_GuiManager.PushModalDialog(this);

  m_ParticleOrigin = m_Pos;
  m_ParticleTime = LeadingFloat(effect.c_str());
  m_ParticleOffset = {LeadingFloat(GetParam("particle_delta_x").c_str()),
                      LeadingFloat(GetParam("particle_delta_y").c_str())};
  return true;
}

// An id of -1 means there is no such child. The child is the sender being listened to, and this
// dialog travels along as the context that the static callbacks cast back.
void CXDialog::SubscribeOkCancel() {
  if (m_OkId != -1)
    if (CBaseGui* child = FindChildById(m_OkId))
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, child, this, &CloseOk);
  if (m_CancelId != -1)
    if (CBaseGui* child = FindChildById(m_CancelId))
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, child, this, &CloseCancel);
}

void CXDialog::CreateEmitters() {
  // Clearing first keeps a second call, as from CopyFrom, from adding to the old emitters. Failed
  // creations are left out, so the list can be shorter than the density.
  m_Emitters.clear();
  if (m_ParticleName.empty()) return;
  for (int i = 0; i < m_ParticleDensity; ++i) {
    const int id = g_ParticleManager.Create(m_ParticleName.c_str());
    if (id != -1) m_Emitters.emplace_back(id);
  }
}

std::vector<int> CXDialog::GetEmitterIds() const {
  std::vector<int> ids;
  for (const CEmitterHolder& emitter : m_Emitters) ids.push_back(emitter.Get());
  return ids;
}

void CXDialog::Show() {
  if (GetOpenSubSubLocationDialog()) return;
  // The cursor is reset even when the state test on the next line turns the call away.
  g_CursorSet.SetCursor(0);
  if (m_DialogState != DS_IDLE) return;
  g_GuiManager.PushModalDialog(this);
  LogScreenState("dialog", m_Name);
  // Growing wins when both effects are set. The fade alone enters settling with the scale already
  // at 100, so there is no distance to cover: the next update moves on to idle, and idle raises
  // the opacity from 0 to 255.
  if (m_EffectActive) {
    m_DialogState = DS_GROW;
    m_ScalePercent = 1.0f;
    m_DialogAlpha = 0.0f;
  } else if (m_EffectAlphaOnly) {
    m_DialogState = DS_SETTLE;
    m_ScalePercent = 100.0f;
    m_DialogAlpha = 0.0f;
  }
  m_ParticleAlpha = 0.0f;
  if (CGuiContainer* children = GetChildContainer()) ReshowChildren(children);
  PostHintDialogShown(m_UniqueName);
  m_ParticleTimer = m_ParticleTime;
  if (PlaysAppearSound()) PlayInterfaceSound("splash_apear");
}

void CXDialog::Close(bool ok) {
  // Both flags are cleared below, so a second call before the dialog is shown again does nothing
  // and no event is posted twice.
  if (!m_Visible && !m_Enabled) return;
  g_DialogClosedThisFrame = true;
  m_DialogState = DS_IDLE;
  SetVisible(false);
  SetEnabled(false);
  g_GuiManager.HideModalDialog(this);
  m_ParticleAlpha = 0.0f;
  // Posted after hiding, so the receivers find the dialog already closed and idle and may show it
  // again.
  PostGuiEvent(this, ok ? GE_DIALOG_OK : GE_DIALOG_CANCEL);
  PostHintDialogClosed(m_UniqueName);
  if (!ClosesSilently(m_Name)) PlayInterfaceSound("splash_disapear");
}

void CXDialog::Update(float dt) {
  float mouseX = 0.0f, mouseY = 0.0f;
  GetMousePos(&mouseX, &mouseY);
  if (g_Engine->Input_IsKeyHeld(kLeftButton) && Contains(mouseX, mouseY))
    g_GuiManager.SetActiveDialog(this);
  CBaseGui::Update(dt);
  for (const CEmitterHolder& emitter : m_Emitters)
    g_ParticleManager.UpdateEmitter(dt, emitter.Get());

  const float speed = g_GameParams.coeff_speed_dialog_open;
  switch (m_DialogState) {
    case DS_IDLE: {
      float target = 255.0f;
      MoveTowards(&m_DialogAlpha, &target, kAlphaSpeed);
      // The timer runs down in every state but is acted on only here, so the particles are not
      // stopped while the dialog is still growing or settling.
      if (m_ParticleTimer <= 0.0f)
        for (const CEmitterHolder& emitter : m_Emitters)
          g_ParticleManager.Stop(emitter.Get(), false);
      break;
    }
    case DS_GROW: {
      float target = kPeakPercent;
      // A false result means the target has been reached. This is the only step that starts the
      // emitters, so a dialog that merely fades in does not start them.
      if (!MoveTowards(&m_ScalePercent, &target, speed)) {
        m_DialogState = DS_SETTLE;
        m_ParticleTimer = m_ParticleTime;
        for (const CEmitterHolder& emitter : m_Emitters) g_ParticleManager.Start(emitter.Get());
      }
      // Opacity follows the growth: a scale of 60 gives 60 / 120 * 100 * 2.55 = 127.5, and the
      // peak of 120 gives 255. Settling leaves it there while the scale shrinks back to 100.
      m_DialogAlpha = m_ScalePercent / kPeakPercent * 100.0f * 2.55f;
      break;
    }
    case DS_SETTLE: {
      float target = 100.0f;
      if (!MoveTowards(&m_ScalePercent, &target, speed)) m_DialogState = DS_IDLE;
      break;
    }
    case DS_PINNED:
      break;
  }
  float target = 255.0f;
  MoveTowards(&m_ParticleAlpha, &target, kParticleAlphaSpeed);
  m_ParticleTimer -= dt;
  // Taken after the base update, so the particles are drawn from the place the dialog has after
  // any movement in it.
  m_ParticleOrigin = m_Pos;
}

void CXDialog::Render() {
  const float scale = m_ScalePercent / 100.0f;
  SetScale(scale);
  SetAlpha(static_cast<int>(m_DialogAlpha));
  const engVector saved = m_Pos;
  // Moving by half of the lost size keeps the centre still. At scale 0.5 a dialog 400 wide shifts
  // 100 to the right; at the peak of 1.2 it shifts 40 to the left.
  PlaceAt({m_Pos.x + (1.0f - scale) * static_cast<float>(m_Rect.width) * 0.5f,
           m_Pos.y + (1.0f - scale) * static_cast<float>(m_Rect.height) * 0.5f});
  CBaseGui::Render();
  // The shift is for drawing only; without this the dialog would wander a little further with
  // every frame drawn at another scale.
  PlaceAt(saved);

  engVector base;
  if (const CGuiContainer* children = GetChildContainer()) {
    if (const CBaseGui* background = FirstBackground(children)) base = background->GetPos();
    base = base + children->GetOffset();
  }
  const int alphaLimit = static_cast<int>(m_ParticleAlpha);
  for (const CEmitterHolder& emitter : m_Emitters) {
    const engVector at{m_ParticleOrigin.x + base.x + m_ParticleOffset.x,
                       m_ParticleOrigin.y + base.y + m_ParticleOffset.y};
    g_ParticleManager.SetPosition(emitter.Get(), &at, true);
    g_ParticleManager.Render(emitter.Get(), &alphaLimit, false);
  }
}

void CXDialog::OnChar(int character) {
  CBaseGui::OnChar(character);
  // Only the focused dialog the player sees confirms or cancels by Enter.
  if (!IsActiveDialog() || !m_Visible || !m_Enabled || character != 13) return;
  if (m_OkId != -1 && UsableChild(FindChildById(m_OkId)))
    Close(true);
  else if (m_CancelId != -1 && UsableChild(FindChildById(m_CancelId)))
    Close(false);
}

bool CXDialog::HitTest(const engVector& point) const {
  const CGuiContainer* children = GetChildContainer();
  if (!children) return false;
  const int left = static_cast<int>(m_Pos.x + children->GetOffset().x);
  const int top = static_cast<int>(m_Pos.y + children->GetOffset().y);
  // Without a background the size stays zero, and the half-open test below then rejects every
  // point. With left at 100 and a width of 300, x = 399 is inside and x = 400 is not.
  int width = 0, height = 0;
  if (const CBaseGui* background = FirstBackground(children)) {
    width = background->GetRect().width;
    height = background->GetRect().height;
  }
  return point.x >= static_cast<float>(left) && point.y >= static_cast<float>(top) &&
         point.x < static_cast<float>(left + width) && point.y < static_cast<float>(top + height);
}

void CXDialog::GetRect(TRECT* out) const {
  if (!out) return;
  const CBaseGui* background = FirstBackground(GetChildContainer());
  if (!background) return;
  // The last two values handed out are the width and height, not the right and bottom edges.
  const TGuiRect& rect = background->GetRect();
  *out = {rect.left, rect.top, rect.width, rect.height};
}

void CXDialog::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  if (!out) out = std::make_unique<CXDialog>();
  if (auto* dialog = dynamic_cast<CXDialog*>(out.get())) dialog->CopyFrom(*this);
  out->SetName(name ? name : "");
  // Subscribing has to wait for this step: the ids come from CopyFrom, but the children they are
  // looked up among come from the base clone.
  CBaseGui::Clone(name, out);
  // The copied children are the clone's own: its ok and cancel close it.
  if (auto* dialog = dynamic_cast<CXDialog*>(out.get())) dialog->SubscribeOkCancel();
}

void CXDialog::CopyFrom(const CXDialog& other) {
  if (this == &other) return;
  CBaseGui::CopyFrom(other);
  m_DialogState = other.m_DialogState;
  m_OkId = other.m_OkId;
  m_CancelId = other.m_CancelId;
  m_EffectActive = other.m_EffectActive;
  m_EffectAlphaOnly = other.m_EffectAlphaOnly;
  m_ScalePercent = other.m_ScalePercent;
  m_DialogAlpha = other.m_DialogAlpha;
  // The name and density must be copied before CreateEmitters, which builds the new emitters from
  // them.
  m_ParticleName = other.m_ParticleName;
  m_ParticleDensity = other.m_ParticleDensity;
  // Emitters of its own: the source keeps and deletes its ones.
  CreateEmitters();
  m_ParticleOrigin = other.m_ParticleOrigin;
  m_ParticleAlpha = other.m_ParticleAlpha;
  m_ParticleTimer = other.m_ParticleTimer;
  m_ParticleTime = other.m_ParticleTime;
  m_ParticleOffset = other.m_ParticleOffset;
}

void CXDialog::ReshowChildren(CGuiContainer* container) {
  if (!container) return;
  CGuiWalk walk;
  // Going by index and reading the size anew each time lets the list change during the visibility
  // calls without leaving a stale iterator. Hidden controls stay hidden, yet their own containers
  // are still entered.
  for (size_t i = 0; i < container->Controls().size(); ++i) {
    CBaseGui* control = container->Controls()[i];
    if (!control) continue;
    if (control->IsVisible()) {
      control->SetVisible(false);
      control->SetVisible(true);
    }
    if (CGuiContainer* children = control->GetChildContainer()) ReshowChildren(children);
  }
}

// The context must have been given as a CXDialog pointer, since a cast back from void performs no
// adjustment or type check.
void CXDialog::CloseOk(void* /*sender*/, void* context) {
  if (context) static_cast<CXDialog*>(context)->Close(true);
}

void CXDialog::CloseCancel(void* /*sender*/, void* context) {
  if (context) static_cast<CXDialog*>(context)->Close(false);
}

bool CXDialog::IsActiveDialog() const { return g_GuiManager.GetActiveDialog() == this; }

CXDialog* GetOpenSubSubLocationDialog() {
  CMutexGuard guard(*g_GuiMutex);
  // Testing the size first also guarantees that the list is not empty when its last entry is read.
  if (g_ModalDialogs.size() != 1) return nullptr;
  CXDialog* top = g_ModalDialogs.back();
  return top && top->GetName() == "subsublocation_dlg" ? top : nullptr;
}

void CXDialog::RenderChild(const char* name) {
  CBaseGui* child = FindChild(name);
  if (!child) return;
  // A child's place is relative to the dialog. With the dialog at (200, 100) and the child at (30,
  // 40), it is drawn at (230, 140) and then put back, so that repeated calls do not add up.
  const engVector home = child->GetPos();
  child->PlaceAt(GetPos() + home);
  child->Render();
  child->PlaceAt(home);
}
