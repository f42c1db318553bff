/*
 * Shows a book of pictures as two pages, entry m_Spread on the left and the next one on the right.
 * A press on a picture lets it grow towards the centre of the background, and a press on the grown
 * picture sends it home. Update moves this through GROWING, RESTING and SHRINKING, and Render
 * draws the state it left. m_Enlarged is the index of the picture in motion or at rest in the
 * centre; while it is not -1, page turns are ignored and closing waits for the shrink. Positions
 * are kept relative to the dialog, and GetPos is added for drawing and mouse tests.
 */
#include "dialogs/StrategyGuide.h"

#include <cmath>

#include "dialogs/BookText.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "gui/HintPosts.h"
#include "media/GuiEventRegistry.h"

namespace {

constexpr int kBookZOrder = 50;
constexpr int kLeftButton = 1;
constexpr float kHitThreshold = 0.5f;

void ShowButton(CBaseGui* button, bool on) {
  if (!button) return;
  button->SetVisible(on);
  button->SetEnabled(on);
}

// A sprite declared without a rectangle measures its texture.
engVector SpriteSize(const engQuadSprite* sprite) {
  if (!sprite) return {};
  if (sprite->width > 0.0f && sprite->height > 0.0f) return {sprite->width, sprite->height};
  return {float(g_Engine->Texture_GetWidth(&sprite->quad.tex, false)),
          float(g_Engine->Texture_GetHeight(&sprite->quad.tex, false))};
}

void DrawScaled(engQuadSprite* sprite, const engVector& topLeft, float scale) {
  if (sprite) DrawSpriteEx(sprite, topLeft.x, topLeft.y, 0.0f, scale, scale, nullptr, nullptr);
}

}  // namespace

CStrategyGuide::CStrategyGuide() { SetZOrder(kBookZOrder); }

CStrategyGuide::~CStrategyGuide() {
  // The class has more than one base, so its blender part can have a different address from the
  // dialog part; the cast picks that one as the sender to forget.
  g_GuiEventRegistry.ForgetSender(static_cast<CBlackBlender*>(this));
}

bool CStrategyGuide::Init() {
  if (!CXDialog::Init()) return false;
  static_cast<void>(Clear());
  if (!LoadPictures()) g_Engine->System_Log("Guide pictures '%s' not read", kGuidePicturesFile);
  const std::pair<const char*, void (*)(void*, void*)> buttons[] = {
      {"button_next", &OnNextClick},
      {"button_prev", &OnPrevClick},
      {"button_close", &OnCloseClick},
      {"button_notepad", &OnNotepadClick}};
  for (const auto& [name, callback] : buttons)
    if (CBaseGui* button = FindChild(name))
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, button, this, callback);
  if (CBaseGui* background = FindChild("BgBackGround")) {
    // Render draws the background itself, beneath the pictures and ahead of the other controls.
    background->SetManualRender(true);
    const engQuadSprite* sprite = background->GetCurrentSprite();
    const engVector size =
        sprite ? SpriteSize(sprite)
               : engVector{float(background->GetRect().width), float(background->GetRect().height)};
    // A background at (100, 50) measuring 800 x 600 gives the centre (500, 350), still relative to
    // the dialog.
    m_Centre = background->GetPos() + engVector{size.x / 2.0f, size.y / 2.0f};
  }
  UpdateButtons();
  return true;
}

bool CStrategyGuide::LoadPictures() {
  std::string text;
  if (!ReadBookText(kGuidePicturesFile, text)) return false;
  TGuidePicturesFile file;
  if (!ReadGuidePictures(text.c_str(), file)) return false;
  // A resource set from an earlier call is used again; a new one is made only on first use or
  // after Release.
  if (!m_Resources) m_Resources = MakeBookResources(file.resources);
  if (!m_Resources) return false;
  // Replaced only once the file and the resources are there, so a failed load leaves the former
  // pages in place.
  m_File = file;
  m_Entries.clear();
  for (const TGuideEntryNames& names : file.entries)
    m_Entries.push_back({m_Resources->GetSprite(names.picture),
                         m_Resources->GetSprite(names.caption), 1.0f, false});
  return true;
}

void CStrategyGuide::Show() {
  CXDialog::Show();
  if (CBaseGui* background = FindChild("BgBackGround")) background->SetAlpha(0);
  // notepad_button has to be set before each Show that wants the button, because Close clears it.
  ShowButton(FindChild("button_notepad"), notepad_button);
  UpdateButtons();
}

void CStrategyGuide::UpdateButtons() {
  // The signed count matters: with no entries, count - 1 is -1 and both buttons hide, where an
  // unsigned size would wrap round.
  const int count = int(m_Entries.size());
  ShowButton(FindChild("button_next"), m_Spread < count - 1);
  ShowButton(FindChild("button_prev"), m_Spread > 0);
}

void CStrategyGuide::NextSpread() {
  // An enlarged picture shrinks back to a page of the present spread, so the pages must not change
  // beneath it.
  if (m_Enlarged != -1 || m_Entries.empty()) return;
  if (m_Spread < int(m_Entries.size()) - 1) ++m_Spread;
  UpdateButtons();
}

void CStrategyGuide::PrevSpread() {
  if (m_Enlarged != -1 || m_Entries.empty()) return;
  if (m_Spread > 0) --m_Spread;
  UpdateButtons();
}

void CStrategyGuide::OnCloseButton() {
  if (m_Enlarged != -1) {
    // Update carries out the close when the picture is home again. This works from GROWING too,
    // since shrinking starts at whatever scale was reached.
    m_CloseAfterShrink = true;
    m_Phase = SHRINKING;
    return;
  }
  Close(true);
}

engVector CStrategyGuide::BackgroundPos() const {
  const CBaseGui* background = FindChild("BgBackGround");
  return background ? background->GetPos() : engVector{};
}

engVector CStrategyGuide::PagePos(bool right) const {
  return BackgroundPos() + (right ? engVector{m_File.right_x, m_File.right_y}
                                  : engVector{m_File.left_x, m_File.left_y});
}

bool CStrategyGuide::HitPicture(int entry, bool right, const engVector& mouse) const {
  if (entry < 0 || entry >= int(m_Entries.size())) return false;
  const engQuadSprite* picture = m_Entries[size_t(entry)].picture;
  if (!picture) return false;
  // From screen to picture coordinates: a page at (120, 80) and the mouse at (150, 100) give (30,
  // 20). The cheap box test comes first, and the alpha test then lets presses on transparent parts
  // through.
  const engVector local = mouse - (GetPos() + PagePos(right));
  const engVector size = SpriteSize(picture);
  if (local.x < 0.0f || local.y < 0.0f || local.x >= size.x || local.y >= size.y) return false;
  const bool rect = picture->width > 0.0f && picture->height > 0.0f;
  return SpriteAlphaHitTest(picture, local, 0.0f, kHitThreshold, false, rect, rect);
}

// The index is not checked here; callers must first have had true from HitPicture, which also
// proves that the picture exists.
void CStrategyGuide::Enlarge(int entry, bool right) {
  TGuideEntry& picture = m_Entries[size_t(entry)];
  picture.enlarged = true;
  m_Enlarged = entry;
  m_Phase = GROWING;
  const engVector size = SpriteSize(picture.picture);
  // m_Home and m_Moving are centres, not corners, so the picture grows evenly around its place on
  // the page.
  m_Home = PagePos(right) + engVector{size.x / 2.0f, size.y / 2.0f};
  m_Moving = m_Home;
}

void CStrategyGuide::Approach(const engVector& target, float dt) {
  const engVector way = target - m_Moving;
  const float distance = std::sqrt(way.x * way.x + way.y * way.y);
  // A near target is taken at once, which also keeps a tiny distance out of the division below.
  if (distance < kSnapDistance) {
    m_Moving = target;
    return;
  }
  // The step is capped by the distance left, so a long frame cannot overshoot. For a way of (30,
  // 40), distance 50, a step of 10 moves by (6, 8).
  const float step = std::min(kMoveSpeed * dt, distance);
  m_Moving = m_Moving + engVector{way.x / distance * step, way.y / distance * step};
}

void CStrategyGuide::Update(float dt) {
  CXDialog::Update(dt);
  // Stands before the visibility test, so the blender goes on while the book is hidden.
  CBlackBlender::Update(dt);
  if (!IsVisible()) return;
  const bool pressed = g_Engine->Input_KeyWentDown(kLeftButton);
  const engVector mouse = LogicalMousePos();
  if (m_Enlarged >= 0 && m_Enlarged < int(m_Entries.size())) {
    TGuideEntry& entry = m_Entries[size_t(m_Enlarged)];
    if (m_Phase == GROWING) {
      if (entry.scale < kMaxScale) {
        entry.scale = std::min(entry.scale + kScaleSpeed * dt, kMaxScale);
        Approach(m_Centre, dt);
      }
      // Growth ends by scale alone; the way to the centre may still be unfinished.
      if (entry.scale >= kMaxScale) m_Phase = RESTING;
    } else if (m_Phase == RESTING) {
      // A picture that grew before it arrived finishes its way to the centre,
      // where its press rectangle is.
      Approach(m_Centre, dt);
      const engVector size = SpriteSize(entry.picture);
      // A 200 x 100 picture at scale 2 has the half size (200, 100), so the press area is 400 x
      // 200 around the centre.
      const engVector half{size.x * entry.scale / 2.0f, size.y * entry.scale / 2.0f};
      const engVector centre = GetPos() + m_Centre;
      if (pressed && mouse.x >= centre.x - half.x && mouse.x <= centre.x + half.x &&
          mouse.y >= centre.y - half.y && mouse.y <= centre.y + half.y)
        m_Phase = SHRINKING;
    } else if (m_Phase == SHRINKING) {
      if (entry.scale > 1.0f) {
        entry.scale = std::max(entry.scale - kScaleSpeed * dt, 1.0f);
        Approach(m_Home, dt);
      }
      if (entry.scale <= 1.0f) {
        entry.scale = 1.0f;
        entry.enlarged = false;
        m_Enlarged = -1;
        // The scale may reach 1 before the way home is done; the position is then set directly.
        m_Moving = m_Home;
        m_Phase = RESTING;
        if (m_CloseAfterShrink) {
          m_CloseAfterShrink = false;
          Close(true);
        }
      }
    }
    // With a picture enlarged, a press never reaches the pages behind it.
    return;
  }
  if (!pressed) return;
  if (HitPicture(m_Spread, false, mouse))
    Enlarge(m_Spread, false);
  else if (HitPicture(m_Spread + 1, true, mouse))
    Enlarge(m_Spread + 1, true);
}

void CStrategyGuide::Render() {
  const engVector origin = GetPos();
  if (CBaseGui* background = FindChild("BgBackGround")) {
    const engVector home = background->GetPos();
    // Drawn outside its container, the background needs its screen position. It is put back
    // afterwards, or it would drift by the dialog's origin with each frame.
    background->PlaceAt(origin + home);
    background->Render();
    background->PlaceAt(home);
  }
  for (int side = 0; side < 2; ++side) {
    const int index = m_Spread + side;
    if (index < 0 || index >= int(m_Entries.size())) continue;
    const TGuideEntry& entry = m_Entries[size_t(index)];
    const engVector at = origin + PagePos(side == 1);
    DrawScaled(entry.caption, at + engVector{0.0f, m_File.dist_text}, 1.0f);
    // The enlarged picture is left out here and drawn after both pages, so it lies over them; its
    // caption stays on the page.
    if (!entry.enlarged) DrawScaled(entry.picture, at, entry.scale);
  }
  if (m_Enlarged >= 0 && m_Enlarged < int(m_Entries.size())) {
    const TGuideEntry& entry = m_Entries[size_t(m_Enlarged)];
    const engVector size = SpriteSize(entry.picture);
    // Turns the centre into a corner: (500, 350) for 200 x 100 at scale 2 gives (300, 250).
    DrawScaled(
        entry.picture,
        origin + m_Moving - engVector{size.x * entry.scale / 2.0f, size.y * entry.scale / 2.0f},
        entry.scale);
  }
  CXDialog::Render();
  CBlackBlender::Render();
}

// The argument is ignored and the base is told true. Scales and phase are reset so that a close in
// mid-growth reopens with flat pages, while m_Spread is kept and the book reopens at the same
// place.
void CStrategyGuide::Close(bool /*ok*/) {
  CXDialog::Close(true);
  g_HintEvents.notebook_closed = true;
  notepad_button = false;
  for (TGuideEntry& entry : m_Entries) {
    entry.scale = 1.0f;
    entry.enlarged = false;
  }
  m_Enlarged = -1;
  m_Phase = RESTING;
  m_CloseAfterShrink = false;
}

void CStrategyGuide::Release() {
  CBaseGui::Release();
  m_Resources.reset();
  // The entries hold sprites from the resource set, so they go together with it.
  m_Entries.clear();
}

void CStrategyGuide::OnNextClick(void*, void* context) {
  static_cast<CStrategyGuide*>(context)->NextSpread();
}
void CStrategyGuide::OnPrevClick(void*, void* context) {
  static_cast<CStrategyGuide*>(context)->PrevSpread();
}
void CStrategyGuide::OnCloseClick(void*, void* context) {
  static_cast<CStrategyGuide*>(context)->OnCloseButton();
}
void CStrategyGuide::OnNotepadClick(void*, void* context) {
  // Closes at once, without the shrink that OnCloseButton waits for; Close resets an enlarged
  // picture.
  static_cast<CStrategyGuide*>(context)->Close(true);
}
