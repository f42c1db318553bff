/*
 * Runs a push button from polled mouse input. Update hit-tests the mouse, steps the button between
 * normal, hover and pressed, and reports through GE_HOVER, GE_ACTIVATE and the set of clicked
 * names. A plain button goes down with the mouse button and clicks on its release, while a
 * latching one reacts to the release alone. The hit test goes by picture alpha or by a circle or
 * box, and Render uses it again to decide whether to show the button's cursor.
 */
#include "gui/Button.h"

#include <cmath>

#include "app/player/FrameFlags.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/LeadingNumber.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "gui/CursorSet.h"
#include "gui/GuiGameContext.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/InterfaceSound.h"
#include "media/GuiEventRegistry.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kAlphaThreshold = 0.5f;

// The local point counts from the button's position and the hot spot is added to it: with the
// button at x 100, the mouse at 110 and hotX 4, the sprite is tested at 14.
bool AlphaHit(const engQuadSprite* sprite, float localX, float localY) {
  return SpriteAlphaHitTest(sprite, engVector(localX + sprite->hotX, localY + sprite->hotY), 0.0f,
                            kAlphaThreshold, false, false, false);
}

}  // namespace

bool CButton::Init() {
  // A button works whatever its children's set-up reported.
  (void)CBaseGui::Init();
  // The client size starts as the whole rectangle, so a button without "client_width" or
  // "client_height" is hit over its full box.
  m_ClientWidth = m_Rect.width;
  m_ClientHeight = m_Rect.height;
  const std::string subtype = GetParam("subtype");
  if (subtype == "circle") m_HitShape = 1;
  if (subtype == "box") m_HitShape = 0;
  if (GetParam("subsubtype") == "pressed") m_Latching = 1;
  const std::string clientWidth = GetParam("client_width");
  if (!clientWidth.empty()) m_ClientWidth = LeadingInt(clientWidth.c_str());
  const std::string clientHeight = GetParam("client_height");
  if (!clientHeight.empty()) m_ClientHeight = LeadingInt(clientHeight.c_str());
  const std::string standart = GetParam("standart");
  if (!standart.empty()) m_Standart = LeadingInt(standart.c_str()) != 0;
  const std::string special = GetParam("special");
  if (!special.empty()) m_Special = LeadingInt(special.c_str()) != 0;
  const std::string mask = GetParam("mask_sprite");
  if (!mask.empty() && m_Resources) m_MaskSprite = m_Resources->GetSprite(mask);
  // Assigned even when the property is missing, unlike "standart" and "special", which then keep
  // their earlier value.
  m_FirstFrameTest = LeadingInt(GetParam("first_frame_test").c_str()) != 0;
  m_OverSound = GetParam("over_sound");
  m_PressSound = GetParam("press_sound");
  return true;
}

// One number serves as both button state and picture state index, so BS_DISABLED shows picture
// state 4.
void CButton::SetButtonState(int state) {
  m_ButtonState = state;
  SetState(state);
}

void CButton::SetEnabled(bool enabled) {
  const bool stays = m_Enabled && enabled;
  m_Enabled = enabled;
  if (!stays) SetButtonState(enabled ? BS_NORMAL : BS_DISABLED);
}

bool CButton::IsGuiAnimVisible() const {
  return m_ButtonState == BS_NORMAL || (m_ButtonState == BS_PRESSED && m_Latching);
}

bool CButton::Contains(float x, float y) const { return HitTestAt(x, y, true); }

bool CButton::HitTestAt(float x, float y, bool useMask) const {
  const float localX = x - m_Pos.x, localY = y - m_Pos.y;
  const TAnimState* anim = nullptr;
  if (m_FirstFrameTest) {
    if (!m_States.empty()) anim = &m_States.front();
  } else if (m_CurrentState >= 0 && size_t(m_CurrentState) < m_States.size()) {
    anim = &m_States[size_t(m_CurrentState)];
  }
  if (!anim) return false;
  // With "first_frame_test" the current frame number is checked against the first state's frames,
  // which may be fewer; out of range there is no frame to test.
  const bool frameInRange = m_CurrentFrame >= 0 && size_t(m_CurrentFrame) < anim->frames.size();

  // Outside the main menu layer the shape decides; in it the picture does, unless "standart" is
  // set or the frame is out of range. "special" overrules all of these.
  bool shapeTest = m_Standart || !frameInRange || g_GuiManager.GetCurrentLayer() != GL_MAIN_MENU;
  if (m_Special) shapeTest = false;

  if (!(shapeTest && !m_MaskSprite) && !anim->frames.empty()) {
    const engQuadSprite* test = nullptr;
    if (m_MaskSprite && useMask)
      test = m_MaskSprite;
    else if (frameInRange)
      test = anim->frames[size_t(m_CurrentFrame)].sprite;
    // The state's own mask replaces the frame picture, but a mask sprite keeps it out even when
    // useMask is false.
    if (anim->mask && !m_MaskSprite) test = anim->mask;
    if (test) {
      const bool pictureHit = AlphaHit(test, localX, localY);
      // With no picture to test, control falls through to the circle or box below.
      if (!shapeTest) return pictureHit;
    }
  } else if (!shapeTest) {
    return false;
  }

  if (m_HitShape == 1) {
    // The centre uses integer halves and the radius does not: a width of 41 gives a centre offset
    // of 20 and a radius of 20.5.
    const float centreX = m_Pos.x + static_cast<float>(m_Rect.width / 2);
    const float centreY = m_Pos.y + static_cast<float>(m_Rect.height / 2);
    return std::hypot(x - centreX, y - centreY) <= static_cast<float>(m_Rect.width) * 0.5f;
  }
  // A box button with a state mask is hit by that mask's alpha; otherwise both edges count, so at
  // x 100 with client width 50, x 150 still hits.
  if (anim->mask) return AlphaHit(anim->mask, localX, localY);
  return m_Pos.x <= x && x <= m_Pos.x + static_cast<float>(m_ClientWidth) && m_Pos.y <= y &&
         y <= m_Pos.y + static_cast<float>(m_ClientHeight);
}

void CButton::Update(float dt) {
  CBaseGui::Update(dt);
  if (!m_Interactive || !m_Enabled) return;
  float mouseX = 0.0f, mouseY = 0.0f;
  GetMousePos(&mouseX, &mouseY);
  const bool over = Contains(mouseX, mouseY);
  const bool down = g_Engine->Input_KeyWentDown(kLeftButton);
  const bool up = g_Engine->Input_KeyWentUp(kLeftButton);

  // The mouse that came over the button in this frame may press it at once.
  if (m_ButtonState == BS_NORMAL && over) {
    PostGuiEvent(this, GE_HOVER);
    SetButtonState(BS_HOVER);
    PlayInterfaceSound(m_OverSound);
  }
  switch (m_ButtonState) {
    case BS_HOVER:
      if (!over) {
        SetButtonState(BS_NORMAL);
      } else if ((down && !m_Latching) || (up && m_Latching)) {
        // Armed outlives the pressed state. Press, drag off (normal), return while held (hover)
        // and release: the hover case still sees the flag and clicks.
        m_Armed = true;
        if (m_Latching) {
          LatchPress();
          PostGuiEvent(this, GE_ACTIVATE);
          g_ClickedButtons.insert(m_UniqueName);
        } else {
          SetButtonState(BS_PRESSED);
        }
        PlayInterfaceSound(m_PressSound);
        PostHintButtonClick(m_UniqueName);
        g_SceneClickEnabled = false;
      } else if (m_Armed && up) {
        // Pressed here, left and re-entered while held.
        OnClick();
      }
      break;
    case BS_PRESSED:
      if (over && up) {
        OnClick();
      } else if (!over && !m_Latching) {
        // Still armed: re-entering before the release clicks.
        SetButtonState(BS_NORMAL);
      } else if (!m_Latching && !up && !g_Engine->Input_IsKeyHeld(kLeftButton)) {
        // Released while the button was not updated: no click, not drawn pressed.
        m_Armed = false;
        SetButtonState(BS_HOVER);
      }
      break;
    default:
      break;
  }
  // Cleared only after the switch, because the hover case needs the flag in the very frame of the
  // release. A release outside the button ends the press here without a click.
  if (up) m_Armed = false;
  if (over) g_MouseOverButton = true;
}

void CButton::OnClick() {
  // The state change and the hook come before GE_ACTIVATE is posted. A latching button skips them
  // and keeps its state here.
  if (!m_Latching) {
    SetButtonState(BS_HOVER);
    if (m_PressSound.empty()) PlayInterfaceSound("button_click");
    OnClickHook(true);
  }
  PostGuiEvent(this, GE_ACTIVATE);
  g_ClickedButtons.insert(m_UniqueName);
  g_SceneClickEnabled = false;
}

void CButton::Render() {
  CBaseGui::Render();
  if (m_CursorName.empty()) return;
  float mouseX = 0.0f, mouseY = 0.0f;
  GetMousePos(&mouseX, &mouseY);
  if (!Contains(mouseX, mouseY)) return;
  const int index = g_CursorSet.FindCursor(m_CursorName);
  GuiGameContext().SetGameCursor(index);
  g_CursorSet.SetCursor(index);
}

void CButton::CopyFrom(const CButton& other) {
  if (this == &other) return;
  CBaseGui::CopyFrom(other);
  m_ButtonState = other.m_ButtonState;
  m_HitShape = other.m_HitShape;
  m_Latching = other.m_Latching;
  m_Standart = other.m_Standart;
  m_Special = other.m_Special;
  m_FirstFrameTest = other.m_FirstFrameTest;
  m_OverSound = other.m_OverSound;
  m_PressSound = other.m_PressSound;
  m_Interactive = other.m_Interactive;
  m_MaskSprite = other.m_MaskSprite;
  m_Armed = other.m_Armed;
  m_ClientWidth = other.m_ClientWidth;
  m_ClientHeight = other.m_ClientHeight;
}

std::unique_ptr<CButton> CButton::CloneButton() const {
  auto copy = std::make_unique<CButton>();
  copy->CopyFrom(*this);
  return copy;
}

void CButton::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  // An object already in out is kept, and only the base class's cloning step is applied to it.
  if (!out) out = CloneButton();
  CBaseGui::Clone(name, out);
}
