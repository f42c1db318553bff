/*
 * Draws and hit-tests one hint note whose layout is set from outside through the setters.
 * Positions are kept without camera movement: m_BackPos is the resting place, and ViewOffset is
 * added while drawing or updating and taken off when testing a point. Render paints background,
 * picture and arrow itself, then lets CXDialog draw the children on top. Show restarts the growth
 * and the empty frames, and Close may also end the profile's hints.
 */
#include "dialogs/HintDialog.h"

#include <cmath>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "gui/CheckBox.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "xml/TRECT.h"

namespace {

constexpr float kHitAlpha = 0.5f;
// Frames drawn empty after Show, while the children settle into the layout.
constexpr int kEmptyFrames = 2;

}  // namespace

CHintDialog::CHintDialog() {
  m_ZOrder = 60;
  SetScalePercent(0.0f);
}

bool CHintDialog::Init() {
  if (!CXDialog::Init()) return false;
  // A missing "text_desc" does not fail Init: m_Text stays null and the text setters then do
  // nothing.
  m_Text = FindChild("text_desc");
  return true;
}

void CHintDialog::Show() {
  CXDialog::Show();
  // Grows from nothing with the appear effect; without it nothing would ever
  // raise the scale, so it shows at full size.
  SetScalePercent(IsEffectActive() ? 0.0f : 100.0f);
  // Render counts this up to kEmptyFrames, so each showing begins with its empty frames again.
  m_RenderCountdown = 0;
}

void CHintDialog::Close(bool ok) {
  // Without a profile the base Close is not reached either, so the pop-up stays as it is.
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  CXDialog::Close(ok);
  const auto* kill = dynamic_cast<const CCheckBox*>(FindChild("ch_kill_tutorial"));
  if (!kill || !kill->IsChecked()) return;
  profile->progress.hints_enabled = 0;
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, GME_HINT_CLOSED, this);
}

engVector CHintDialog::ViewOffset() const {
  // A global pop-up stays on its place in the world as the camera scrolls.
  return m_Global ? engVector(-g_ViewTransform.offsetX, g_ViewTransform.offsetY) : engVector();
}

void CHintDialog::SetBackgroundPosition(const engVector& position) {
  m_BackPos = position;
  PlaceAt(position);
}

void CHintDialog::Update(float dt) {
  // The unshifted position is put back after the base update; otherwise a global pop-up would add
  // the camera offset again every frame.
  const engVector saved = GetPos();
  PlaceAt(saved + ViewOffset());
  CXDialog::Update(dt);
  PlaceAt(saved);
}

void CHintDialog::Render() {
  if (m_RenderCountdown < kEmptyFrames) {
    ++m_RenderCountdown;
    return;
  }
  const engVector offset = ViewOffset();
  const float scale = GetScalePercent() / 100.0f;
  // Half of the missing size is added on each side, so the note grows around its centre: 200 wide
  // at 50 percent starts 50 to the right, at full scale 0.
  const engVector origin =
      m_BackPos + engVector((1.0f - scale) * static_cast<float>(m_Rect.width) * 0.5f,
                            (1.0f - scale) * static_cast<float>(m_Rect.height) * 0.5f);
  if (m_Background) {
    const engVector at = origin + offset;
    DrawSpriteEx(m_Background, at.x, at.y, 0.0f, scale, 0.0f, nullptr, nullptr);
  }
  if (m_Picture) {
    const engVector at = origin + m_PictureOffset + offset;
    DrawSpriteEx(m_Picture, at.x, at.y, 0.0f, scale, 0.0f, nullptr, nullptr);
  }
  if (m_Arrow) {
    engVector swing(m_ArrowAmplitude, 0.0f);
    swing.Rotate(m_ArrowRotation);
    // The two ends of the swing lie one amplitude either side of the rest point: with amplitude 3
    // and no rotation, x runs between rest + 3 and rest - 3. When MovePointTowards returns false
    // the direction turns round. The step is taken per Render call, without a frame time.
    engVector target = m_ArrowForward ? m_ArrowRest + swing : m_ArrowRest - swing;
    if (!MovePointTowards(&m_ArrowPos, &target, m_ArrowSpeed)) m_ArrowForward = !m_ArrowForward;
    const engVector at = m_ArrowPos + offset;
    DrawSpriteEx(m_Arrow, at.x, at.y, m_ArrowRotation, 1.0f, 0.0f, nullptr, nullptr);
  }
  PlaceAt(m_BackPos + offset);
  CXDialog::Render();
  PlaceAt(m_BackPos);
}

void CHintDialog::GetRect(TRECT* out) const {
  if (!out || !m_Background) return;
  *out = {0, 0, static_cast<int>(m_Background->width), static_cast<int>(m_Background->height)};
}

bool CHintDialog::ContainsPoint(float x, float y) const {
  if (!m_Background) return false;
  const engVector view = ViewOffset();
  // The point goes back into unshifted coordinates before it is compared with m_BackPos. The left
  // and top edges count as inside, the right and bottom ones do not: at x 100 and width 200, 100
  // is in and 300 is out. Only then is the alpha looked up, in sprite coordinates.
  x -= view.x;
  y -= view.y;
  if (x < m_BackPos.x || y < m_BackPos.y || x >= m_BackPos.x + m_Background->width ||
      y >= m_BackPos.y + m_Background->height)
    return false;
  return SpriteAlphaHitTest(m_Background, {x - m_BackPos.x, y - m_BackPos.y}, 0.0f, kHitAlpha,
                            false, false, false);
}

void CHintDialog::SetCheckPosition(const engVector& position) {
  if (CBaseGui* check = FindChild("ch_kill_tutorial")) check->PlaceAt(position);
}

void CHintDialog::SetButtonPosition(const char* name, const engVector& position) {
  if (CBaseGui* button = FindChild(name)) button->PlaceAt(position);
}

void CHintDialog::SetButtonShown(const char* name, bool on) {
  CBaseGui* button = FindChild(name);
  if (!button) return;
  button->SetEnabled(on);
  button->SetVisible(on);
}

void CHintDialog::SetText(std::u16string_view text) {
  if (auto* control = dynamic_cast<CText*>(m_Text)) control->SetText(text);
}

void CHintDialog::SetTextPosition(const engVector& position) {
  if (m_Text) m_Text->PlaceAt(position);
}

void CHintDialog::SetTextWidth(float width) {
  if (!m_Text) return;
  const TGuiRect& rect = m_Text->GetRect();
  // The fraction is cut off, so 120.9 gives 120; the other three values of the rectangle are kept.
  m_Text->SetRect(rect.left, rect.top, static_cast<int>(width), rect.height);
}

void CHintDialog::SetTextHeight(float height) {
  if (!m_Text) return;
  const TGuiRect& rect = m_Text->GetRect();
  m_Text->SetRect(rect.left, rect.top, rect.width, static_cast<int>(height));
}

void CHintDialog::SetTextFont(const std::string& font) {
  if (auto* control = dynamic_cast<CText*>(m_Text)) control->SetFont(font.c_str());
}

void CHintDialog::SetArrow(engQuadSprite* sprite, const engVector& position, float rotation) {
  m_Arrow = sprite;
  // Rest point and current point start equal, so a new arrow does not travel over from where the
  // last one stood.
  m_ArrowRest = m_ArrowPos = position;
  m_ArrowForward = true;
  m_ArrowRotation = rotation;
}

void CHintDialog::SetArrowSwing(float amplitude, float speedCoefficient) {
  m_ArrowAmplitude = amplitude;
  m_ArrowSpeed = speedCoefficient;
}
