/*
 * Gives interface controls their shared behaviour: a container of children, random sounds,
 * particles, a slide, a fade and a decorative animation. Each frame UpdateAnimations advances
 * particles, slide and fade, Update handles sounds and children, and Render draws; all three pass
 * on to the children with the container's offset shifted by the control's position. The control
 * knows its container only by an id that it looks up in g_GuiManager at each use, so callers must
 * expect null. Init needs the position to be set already, because it records the home position
 * that slides are measured from. The per-frame and input methods hold a CGuiWalk while they call
 * into children.
 */
#include "gui/BaseGui.h"

#include <cmath>

#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "engine/BitmapFont.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/LeadingNumber.h"
#include "engine/WideFormat.h"
#include "gui/GuiContainer.h"
#include "gui/GuiGameContext.h"
#include "gui/GuiManager.h"
#include "gui/GuiWalk.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/GuiMutex.h"
#include "media/MutexGuard.h"
#include "platform/modules/VfsModule.h"
#include "xml/Game.h"

namespace {

constexpr int kShiftKey = 16;
constexpr uint32_t kOverlayColour = 0xFFFF0000u;
constexpr float kGuiAnimFadeSpeed = 1000.0f;

// Runs fn with the child container's offset moved by the control's position.
template <class Fn>
void WithChildOffset(CGuiContainer* child, const engVector& pos, Fn fn) {
  if (!child) return;
  // The offset is raised only while fn runs: a container at (5, 5) under a control at (100, 50)
  // works at (105, 55) and then goes back. pos refers to the control's own position, so fn must
  // leave that unchanged for the subtraction to restore the old offset.
  child->SetOffset(child->GetOffset() + pos);
  fn(*child);
  child->SetOffset(child->GetOffset() - pos);
}

// The position overlay shows in developer mode while the data are plain
// files and Shift is held.
bool DeveloperOverlayOn() {
  return g_CheatsOn && g_VfsModule && !g_VfsModule->HasPack() && g_MainFont && g_Engine &&
         g_Engine->Input_IsKeyHeld(kShiftKey);
}

}  // namespace

CBaseGui::~CBaseGui() {
  SilenceSounds();
  // A child container still held (a copy's, or one never released) goes
  // with its control.
  if (m_ChildContainerId != -1) {
    if (std::unique_ptr<CGuiContainer> container =
            g_GuiManager.TakeSubContainer(m_ChildContainerId)) {
      // The container has already left the manager here, so it can't be found by its id while its
      // children are destroyed. The object itself is handed to DeleteAfterWalks, since a walk
      // further up the call stack may still be using it.
      container->DestroyAll();
      DeleteAfterWalks(std::move(container));
    }
  }
  g_GuiManager.ForgetControl(this);
  g_GuiEventRegistry.ForgetSender(this);
}

// ---- per frame

void CBaseGui::Update(float dt) {
  CGuiWalk walk;
  UpdateSounds();
  for (TSoundDesc& sound : m_Sounds) sound.Update(dt);
  WithChildOffset(GetChildContainer(), m_Pos, [dt](CGuiContainer& c) { c.UpdateControls(dt); });
  if (m_GuiAnim.Get() != -1) g_AnimationLibrary.Update(m_GuiAnim.Get(), dt);
  // This alpha belongs to the decorative animation alone and is independent of m_Alpha. A subclass
  // fades the animation in and out by overriding IsGuiAnimVisible.
  float target = IsGuiAnimVisible() ? 255.0f : 0.0f;
  MoveTowards(&m_GuiAnimAlpha, &target, kGuiAnimFadeSpeed);
  CAnimObject::Update(dt);
}

void CBaseGui::UpdateSounds() {
  if (m_Sounds.empty()) return;
  // One waiting sound holds back the whole set: a new one is picked only when no countdown is
  // above zero.
  for (const TSoundDesc& sound : m_Sounds)
    if (sound.countdown > 0.0f) return;
  std::vector<size_t> candidates;
  for (size_t i = 0; i < m_Sounds.size(); ++i)
    if (!m_Sounds[i].started) candidates.push_back(i);
  if (candidates.empty()) {
    // A new cycle: every sound once more, in a new random order.
    for (size_t i = 0; i < m_Sounds.size(); ++i) {
      m_Sounds[i].started = false;
      candidates.push_back(i);
    }
  }
  // The upper bound is the last valid index, so three candidates give 0 to 2. The pick is an index
  // into candidates, which in turn holds indexes into m_Sounds.
  const int pick = g_Engine->Random_IntInRange(0, int(candidates.size()) - 1);
  m_Sounds[candidates[size_t(pick)]].Start();
}

void CBaseGui::UpdateAnimations(float dt) {
  CGuiWalk walk;
  m_Particles.Update(dt);
  WithChildOffset(GetChildContainer(), m_Pos, [dt](CGuiContainer& c) { c.UpdateAnimations(dt); });

  if (m_SlideState != 0) {
    // State 1 heads for home plus the second offset, state 2 for home itself. MovePointTowards
    // answering false ends the slide.
    engVector target = m_SlideState == 1 ? m_Home + m_SecondOffset : m_Home;
    if (!MovePointTowards(&m_Pos, &target, m_SlideSpeed)) m_SlideState = 0;
  }

  if (m_FadeState != 0) {
    const float target = m_FadeState == 1 ? 255.0f : 0.0f;
    if (!MoveTowardsValue(&m_FadeValue, target, m_FadeSpeed)) {
      m_FadeState = 0;
      if (target == 0.0f) SetVisible(false);
    }
    // m_FadeValue keeps the fraction that the whole-number alpha drops, so small steps still add
    // up: 100.4 and 100.8 both give 100, then 101.2 gives 101.
    SetAlpha(static_cast<int>(m_FadeValue));
  } else {
    // Follows the alpha between fades, so that a fade out, or a fade in that keeps its alpha,
    // starts from the value now on screen.
    m_FadeValue = static_cast<float>(m_Alpha);
  }

  // Only controls with a rule ask for the record being played.
  if (m_GameTypeRule != 0) {
    // A record type of -1 leaves the flags alone. Otherwise both flags are overwritten in every
    // frame, so a SetVisible or SetEnabled from elsewhere does not last on a control with a rule.
    if (const int recordType = GuiGameContext().RecordGameType(); recordType != -1) {
      const bool shown = recordType == m_GameTypeRule;
      SetEnabled(shown);
      SetVisible(shown);
    }
  }
}

void CBaseGui::Render() {
  // Stops the whole draw, including children and the decorative animation. m_Visible is a separate
  // flag and is not tested here.
  if (!m_Drawn) return;
  CGuiWalk walk;
  CAnimObject::Render();
  WithChildOffset(GetChildContainer(), m_Pos, [](CGuiContainer& c) { c.RenderControls(); });
  if (DeveloperOverlayOn()) {
    // The font is shared, so its colour is put back afterwards. The text gives the home position,
    // which stays the same during a slide.
    const uint32_t colour = g_MainFont->GetColor();
    g_MainFont->SetColor(kOverlayColour);
    g_MainFont->Render(
        m_Pos.x, m_Pos.y, FONT_ALIGN_CENTER,
        FormatWideText(u"x = %d, y = %d", static_cast<int>(m_Home.x), static_cast<int>(m_Home.y)));
    g_MainFont->SetColor(colour);
  }
  if (m_GuiAnim.Get() != -1) {
    const int alpha = static_cast<int>(m_GuiAnimAlpha);
    g_AnimationLibrary.Render(m_GuiAnim.Get(), m_Pos.x + m_GuiAnimOffset.x,
                              m_Pos.y + m_GuiAnimOffset.y, 0.0f, nullptr, &alpha);
  }
}

void CBaseGui::RenderParticles() { m_Particles.Render(); }

void CBaseGui::SetAlpha(int alpha) {
  CAnimObject::SetAlpha(alpha);
  // The children are handed the control's own value, not a product with theirs.
  if (CGuiContainer* child = GetChildContainer()) child->SetAlphaAll(alpha);
}

void CBaseGui::SetScale(float scale) {
  CAnimObject::SetScale(scale);
  if (CGuiContainer* child = GetChildContainer()) child->SetScaleAll(scale);
}

void CBaseGui::OnChar(int character) {
  CGuiWalk walk;
  if (CGuiContainer* child = GetChildContainer()) child->ForwardChar(character);
}

void CBaseGui::OnKey(int key) {
  CGuiWalk walk;
  if (CGuiContainer* child = GetChildContainer()) child->ForwardKey(key);
}

// ---- set-up

bool CBaseGui::Init() {
  CGuiContainer* child = GetChildContainer();
  if (child) child->InitControls();
  m_Home = m_Pos;
  // With a child container, home also includes that container's absolute offset; without one it is
  // just the position.
  if (child) m_Home = m_Home + child->GetAbsoluteOffset();
  m_GuiAnimOffset = {LeadingFloat(GetParam("anim_delta_x").c_str()),
                     LeadingFloat(GetParam("anim_delta_y").c_str())};
  const std::string fadeSpeed = GetParam("coeff_visible_speed");
  // A missing parameter reads as an empty string and keeps the default speed.
  if (!fadeSpeed.empty()) m_FadeSpeed = LeadingFloat(fadeSpeed.c_str());
  CreateGuiAnim();
  return true;
}

void CBaseGui::CreateGuiAnim() {
  const std::string name = GetParam("gui_anim");
  m_GuiAnim.Reset(name.empty() ? -1 : g_AnimationLibrary.Create(name.c_str()));
  if (m_GuiAnim.Get() != -1) (void)g_AnimationLibrary.Play(m_GuiAnim.Get(), true, false, false);
}

// ---- slide and fade

bool CBaseGui::StartSlide(bool toSecond, bool instant) {
  CMutexGuard guard(*g_GuiMutex);
  // Only marks the direction; UpdateAnimations does the moving, one step per frame.
  m_SlideState = toSecond ? 1 : 2;
  if (!instant) return true;
  // Without the frame time: the loader thread slides too.
  m_Pos = toSecond ? m_Home + m_SecondOffset : m_Home;
  m_SlideState = 0;
  return false;
}

bool CBaseGui::IsAtSecondPosition() const {
  const engVector d = m_Pos - (m_Home + m_SecondOffset);
  // The tolerance absorbs float rounding, which could make an exact comparison fail after a slide.
  return std::sqrt(d.x * d.x + d.y * d.y) <= 0.001f;
}

void CBaseGui::StartFade(bool show, bool keepAlpha) {
  m_FadeState = show ? 1 : 2;
  if (!show) return;
  // A fade in has to be visible from its first frame, whereas a fade out stays visible until
  // UpdateAnimations has brought it to zero.
  SetVisible(true);
  if (keepAlpha) return;
  SetAlpha(0);
  // UpdateAnimations moves this value and derives the alpha from it, so resetting the alpha alone
  // would make the next step jump back to the old level.
  m_FadeValue = 0.0f;
}

// ---- copies and endings

void CBaseGui::CopyFrom(const CBaseGui& other) {
  // Copying onto itself would silence and clear the very sounds that are to be copied.
  if (this == &other) return;
  CAnimObject::CopyFrom(other);
  m_OnTop = other.m_OnTop;
  m_Home = other.m_Home;
  SilenceSounds();
  m_Sounds.clear();
  for (const TSoundDesc& sound : other.m_Sounds) m_Sounds.push_back(SoundSettingsOf(sound));
  m_Name = other.m_Name;
  m_UniqueName = other.m_UniqueName;
  m_GameTypeRule = other.m_GameTypeRule;
  m_Params = other.m_Params;
  m_Type = other.m_Type;
  m_Id = other.m_Id;
  m_Enabled = other.m_Enabled;
  m_Visible = other.m_Visible;
  m_ManualRender = other.m_ManualRender;
  m_ManualUpdate = other.m_ManualUpdate;
  m_FadeValue = other.m_FadeValue;
  m_CursorName = other.m_CursorName;
  m_SecondOffset = other.m_SecondOffset;
  m_SlideSpeed = other.m_SlideSpeed;
  m_Drawn = other.m_Drawn;
  m_FadeState = other.m_FadeState;
  m_SlideState = other.m_SlideState;
  m_GuiAnimOffset = other.m_GuiAnimOffset;
  m_GuiAnimAlpha = other.m_GuiAnimAlpha;
  m_ZOrder = other.m_ZOrder;
  m_FadeSpeed = other.m_FadeSpeed;
  // Nothing of the source is owned by the copy: media of its own from the
  // names, no child container, no registry entry.
  m_ChildContainerId = -1;
  m_UniqueControlId = -1;
  m_Particles.CopyFrom(other.m_Particles);
  // CreateGuiAnim reads the name from m_Params, so this has to follow the copying of the
  // parameters.
  if (other.m_GuiAnim.Get() != -1)
    CreateGuiAnim();
  else
    m_GuiAnim.Reset();
}

void CBaseGui::Clone(const char* /*name*/, std::unique_ptr<CBaseGui>& out) {
  if (!out) return;
  CMutexGuard guard(*g_GuiMutex);
  const CGuiContainer* source = GetChildContainer();
  if (!source) return;
  auto copy = std::make_unique<CGuiContainer>();
  copy->CopyFrom(*source);
  const std::vector<CBaseGui*>& children = source->Controls();
  for (size_t i = 0; i < children.size(); ++i) {
    CBaseGui* child = children[i];
    if (!child) continue;
    std::unique_ptr<CBaseGui> made;
    // The call is virtual and clones the child's own container too when it reaches this base
    // method, so whole trees are copied.
    child->Clone(child->GetName().c_str(), made);
    // A class that does not copy itself this way leaves no entry.
    if (made) copy->AddControl(std::move(made));
  }
  out->SetChildContainerId(g_GuiManager.RegisterSubContainer(std::move(copy)));
}

void CBaseGui::SilenceSounds() {
  for (TSoundDesc& sound : m_Sounds) {
    sound.Stop(false);
    sound.name.clear();
  }
}

void CBaseGui::Release() {
  CGuiWalk walk;
  SilenceSounds();
  // Calls the container's own Release and drops the id, whereas DestroyChildren takes the
  // container out of the manager and destroys its children.
  if (CGuiContainer* child = GetChildContainer()) child->Release();
  m_ChildContainerId = -1;
  g_GuiManager.UnregisterControl(this);
  CAnimObject::Release();
}

void CBaseGui::DestroyChildren() {
  CGuiWalk walk;
  SilenceSounds();
  if (m_ChildContainerId != -1) {
    if (std::unique_ptr<CGuiContainer> container =
            g_GuiManager.TakeSubContainer(m_ChildContainerId)) {
      container->DestroyAll();
      DeleteAfterWalks(std::move(container));
    }
  }
  m_ChildContainerId = -1;
  CAnimObject::Release();
}

// ---- lookups and parameters

CGuiContainer* CBaseGui::GetChildContainer() const {
  return m_ChildContainerId == -1 ? nullptr : g_GuiManager.FindContainer(m_ChildContainerId);
}

CBaseGui* CBaseGui::FindChild(const char* name) const {
  CMutexGuard guard(*g_GuiMutex);
  if (!name) return nullptr;
  const CGuiContainer* child = GetChildContainer();
  return child ? child->FindControlByName(name) : nullptr;
}

CBaseGui* CBaseGui::FindChildById(int id) const {
  CMutexGuard guard(*g_GuiMutex);
  const CGuiContainer* child = GetChildContainer();
  return child ? child->FindControlById(id) : nullptr;
}

void CBaseGui::SelectChildState(int state) {
  CGuiWalk walk;
  if (CGuiContainer* child = GetChildContainer()) child->SelectState(state);
}

std::string CBaseGui::GetParam(const std::string& key) const {
  if (key.empty()) return {};
  const auto it = m_Params.find(key);
  // A missing key and an empty value look the same to the caller.
  return it == m_Params.end() ? std::string() : it->second;
}

void CBaseGui::SetParam(const std::string& key, const std::string& value) { m_Params[key] = value; }

engVector CBaseGui::GetCenter() const {
  // The halves are whole numbers: a height of 15 adds 7.
  return {m_Pos.x + static_cast<float>(m_Rect.width / 2),
          m_Pos.y + static_cast<float>(m_Rect.height / 2)};
}
