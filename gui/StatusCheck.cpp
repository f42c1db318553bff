/*
 * Turns mouse input into a percent and a thumb position. Update compares the mouse button and the
 * thumb's state with those kept from the last frame, so a click or a grab counts once, and then
 * moves the thumb through PlaceThumb and the percent through ChangePercent, which posts the event.
 * SetPercent goes the other way, from a percent to the thumb, without an event. Render takes the
 * length of the bar from the thumb's position.
 */
#include "gui/StatusCheck.h"

#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/LeadingNumber.h"
#include "engine/ScreenSize.h"
#include "gui/Button.h"
#include "media/GuiEventRegistry.h"

namespace {

constexpr int kLeftButton = 1;

bool IsPressed(const CButton& thumb) {
  return thumb.GetButtonState() == BS_PRESSED || thumb.GetButtonState() == 3;
}

}  // namespace

bool CStatusCheck::Init() {
  // The slider works whatever its children's set-up reported.
  (void)CBaseGui::Init();
  m_Percent = LeadingInt(GetParam("cur_pos_per").c_str());
  // Must be known before SetPercent below, which finds the thumb by this id.
  m_ThumbId = LeadingInt(GetParam("act_but_id").c_str());
  const std::string edge = GetParam("width_edge");
  if (!edge.empty()) m_EdgeWidth = LeadingInt(edge.c_str());
  SetPercent(m_Percent);
  return true;
}

CButton* CStatusCheck::GetThumb() const { return dynamic_cast<CButton*>(FindChildById(m_ThumbId)); }

void CStatusCheck::PlaceThumb(CButton& thumb, float x) { thumb.Move(x, thumb.GetPos().y); }

bool CStatusCheck::PercentAt(float x, int* percent) const {
  // A bar without width has no scale: nothing changes.
  if (m_Rect.width <= 0) return false;
  // Fractions are cut off: 51 on a bar of 200 is 25.5 and gives 25.
  const float value = x / static_cast<float>(m_Rect.width) * 100.0f;
  *percent = static_cast<int>(std::clamp(value, 0.0f, 100.0f));
  return true;
}

void CStatusCheck::ChangePercent(int percent) {
  if (percent == m_Percent) return;
  m_Percent = percent;
  PostGuiEvent(this, GE_VALUE_CHANGED);
}

void CStatusCheck::SetPercent(int percent) {
  // A volume from a player file may lie outside the bar.
  m_Percent = std::clamp(percent, 0, 100);
  // The thumb goes to a whole pixel: 33 percent of 150 is 49.5 and gives 49.
  if (CButton* thumb = GetThumb())
    PlaceThumb(*thumb,
               static_cast<float>(static_cast<int>(static_cast<float>(m_Rect.width) / 100.0f *
                                                   static_cast<float>(m_Percent))));
}

void CStatusCheck::Update(float dt) {
  const bool held = g_Engine->Input_IsKeyHeld(kLeftButton);
  if (CButton* thumb = GetThumb()) {
    float mouseX = 0.0f, mouseY = 0.0f;
    GetMousePos(&mouseX, &mouseY);
    if (!m_Dragging) {
      if (IsPressed(*thumb) && !m_ThumbWasPressed) {
        m_Grab = {mouseX, mouseY};
        m_Dragging = 1;
      } else if (thumb->GetButtonState() == BS_NORMAL && held && !m_PreviousHeld &&
                 Contains(mouseX, mouseY)) {
        // A click on the bar; one on the thumb finds it hovered.
        int percent = 0;
        if (PercentAt(mouseX - m_Pos.x, &percent)) {
          ChangePercent(percent);
          PlaceThumb(*thumb, mouseX - m_Pos.x);
        }
      }
    }
    if (m_Dragging) {
      // A release ends the drag, but a thumb that still reads pressed takes this frame's last
      // movement.
      if (!held) m_Dragging = 0;
      if (IsPressed(*thumb)) {
        const float width = static_cast<float>(std::max(m_Rect.width, 0));
        const float wanted = thumb->GetPos().x + (mouseX - m_Grab.x);
        const float x = std::clamp(wanted, 0.0f, width);
        // Held beyond the end it already sits at: nothing moves.
        const bool stuck = x != wanted && thumb->GetPos().x == x;
        int percent = 0;
        // With the thumb at the end of a bar of 200 and the grab at 300, a mouse at 320 leaves
        // both as they are, so the thumb follows again only once the mouse is back below 300.
        if (!stuck && PercentAt(x, &percent)) {
          ChangePercent(percent);
          // The next offset is added to the new thumb position, so the grab point must move along
          // or the same distance would count twice.
          m_Grab = {mouseX, mouseY};
          PlaceThumb(*thumb, x);
        }
      } else {
        m_Dragging = 0;
      }
    }
    m_ThumbWasPressed = IsPressed(*thumb);
  }
  m_PreviousHeld = held;
  CBaseGui::Update(dt);
}

void CStatusCheck::Render() {
  // A thumb at 80 with an edge of 5 shows 85 of the picture; without a thumb the whole bar is
  // drawn.
  if (const CButton* thumb = GetThumb())
    SetTextureRect(static_cast<float>(m_Rect.left), static_cast<float>(m_Rect.top),
                   static_cast<float>(m_EdgeWidth + static_cast<int>(thumb->GetPos().x)),
                   static_cast<float>(m_Rect.height));
  else
    SetTextureRect(static_cast<float>(m_Rect.left), static_cast<float>(m_Rect.top),
                   static_cast<float>(m_Rect.width), static_cast<float>(m_Rect.height));
  CBaseGui::Render();
}

void CStatusCheck::CopyFrom(const CStatusCheck& other) {
  if (this == &other) return;
  CBaseGui::CopyFrom(other);
  m_Percent = other.m_Percent;
  m_ThumbId = other.m_ThumbId;
  m_Grab = other.m_Grab;
  m_Dragging = other.m_Dragging;
  m_ThumbWasPressed = other.m_ThumbWasPressed;
  m_PreviousHeld = other.m_PreviousHeld;
  m_EdgeWidth = other.m_EdgeWidth;
}

std::unique_ptr<CStatusCheck> CStatusCheck::CloneStatusCheck() const {
  auto copy = std::make_unique<CStatusCheck>();
  copy->CopyFrom(*this);
  return copy;
}

void CStatusCheck::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  // An object made by a derived class is kept.
  if (!out) out = CloneStatusCheck();
  CBaseGui::Clone(name, out);
}
