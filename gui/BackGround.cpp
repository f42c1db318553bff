/*
 * Turns a mouse press on a picture into events and lets one such control at a time be the selected
 * one. Update tests the sprite's rectangle first and its pixels second, posting an event after
 * each hit, and a selectable control then stores itself in g_SelectedBackGround. Render reads that
 * pointer to draw the highlight, and the destructor clears it so that it does not outlive the
 * control.
 */
#include "gui/BackGround.h"

#include "app/player/MainResources.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/LeadingNumber.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "gui/GuiContainer.h"
#include "gui/GuiManager.h"
#include "gui/GuiWalk.h"
#include "media/GuiEventRegistry.h"

CBackGround* g_SelectedBackGround = nullptr;

namespace {
constexpr int kLeftButton = 1;
constexpr float kOpaqueAlpha = 0.5f;
}  // namespace

CBackGround::~CBackGround() {
  if (g_SelectedBackGround == this) g_SelectedBackGround = nullptr;
}

bool CBackGround::Init() {
  if (!CBaseGui::Init()) return false;
  m_Selectable = LeadingInt(GetParam("selected").c_str()) != 0;
  const std::string select = GetParam("select_spt");
  // Stays null without a name or without the main resources; Render then draws no highlight.
  m_SelectSprite =
      (!select.empty() && g_MainResources) ? g_MainResources->GetSprite(select) : nullptr;
  return true;
}

void CBackGround::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  // An object already in out is kept as it is; only one created here receives these fields. The
  // base then continues with whichever it is.
  if (!out) {
    auto copy = std::make_unique<CBackGround>();
    copy->CopyFrom(*this);
    copy->m_Selectable = m_Selectable;
    copy->m_SelectSprite = m_SelectSprite;
    copy->SetName(name ? name : "");
    out = std::move(copy);
  }
  CBaseGui::Clone(name, out);
}

void CBackGround::Update(float dt) {
  CGuiWalk walk;
  CBaseGui::Update(dt);
  if (!g_Engine || !g_Engine->Input_KeyWentDown(kLeftButton)) return;
  // Nobody listens: no pixel is read.
  if (!g_GuiEventRegistry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_CLICK_INSIDE, this) &&
      !g_GuiEventRegistry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_CLICK_OPAQUE, this))
    return;
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  // The cheap rectangle test comes first; a press on a transparent part inside it posts
  // GE_CLICK_INSIDE and ends at the next test.
  if (!HitTestPixelLocal(x, y)) return;
  PostGuiEvent(this, GE_CLICK_INSIDE);
  if (!HitTestPixel(x, y, false, false, false)) return;
  PostGuiEvent(this, GE_CLICK_OPAQUE);
  if (!m_Selectable) return;
  // Stored before the event is posted, so a listener to GE_ACTIVATE already finds the new
  // selection.
  g_SelectedBackGround = this;
  PostGuiEvent(this, GE_ACTIVATE);
}

void CBackGround::Render() {
  CGuiWalk walk;
  CBaseGui::Render();
  if (!m_Selectable || !m_SelectSprite) return;
  // The position here is where the control is drawn, owners' offsets
  // included; the highlight is tested there.
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  // The hover highlight needs an enabled control, the selection highlight below does not. When
  // both apply the sprite is drawn twice.
  if (m_Enabled && HitTestPixel(x, y, false, false, false))
    DrawSpriteEx(m_SelectSprite, m_Pos.x, m_Pos.y, 0.0f, m_Scale, 0.0f, nullptr, nullptr);
  if (g_SelectedBackGround == this)
    DrawSpriteEx(m_SelectSprite, m_Pos.x, m_Pos.y, 0.0f, m_Scale, 0.0f, nullptr, nullptr);
}

bool CBackGround::HitTestPixel(float x, float y, bool rectOnly, bool spriteSize, bool absolute) {
  const engQuadSprite* sprite = GetCurrentSprite();
  if (!sprite) return false;
  const engVector origin = GetAbsolutePos(absolute);
  // Measured from the sprite's corner, hence the hot spot is added: mouse (120, 60), origin (100,
  // 50) and hot spot (10, 5) give (30, 15).
  const engVector point(x - origin.x + sprite->hotX, y - origin.y + sprite->hotY);
  return SpriteAlphaHitTest(sprite, point, 0.0f, kOpaqueAlpha, rectOnly, spriteSize, false);
}

bool CBackGround::HitTestPixelLocal(float x, float y) {
  const engQuadSprite* sprite = GetCurrentSprite();
  if (!sprite) return false;
  return SpriteAlphaHitTest(sprite, engVector(x - m_Pos.x, y - m_Pos.y), 0.0f, kOpaqueAlpha, true,
                            true, true);
}

// Climbs through owners as long as they are backgrounds; another kind of owner adds only its own
// position and ends the climb. A control at (5, 5) in an unowned background at (100, 50) whose
// child container is offset by (10, 0) ends at (115, 55).
engVector CBackGround::GetAbsolutePos(bool absolute) const {
  if (!absolute) return m_Pos;
  const CBaseGui* owner = g_GuiManager.FindOwner(this);
  if (!owner) return m_Pos;
  engVector pos = m_Pos;
  if (const auto* background = dynamic_cast<const CBackGround*>(owner))
    pos = pos + background->GetAbsolutePos(true);
  else
    pos = pos + owner->GetPos();
  if (const CGuiContainer* children = owner->GetChildContainer())
    pos = pos + children->GetAbsoluteOffset();
  return pos;
}
