/*
 * Loads a palette description, finds its pictures in the main resources and runs the cycle of
 * taking a brush, dipping it and laying it down with the mouse. What the player owns is read from
 * the current profile at each call, as lists of types that are looked up in the description.
 * Update chooses the form and moves the state, and Render draws from that state and drives the
 * fade-ins. The grab offset links them: BrushAt measures it when a brush is taken, and PaintAt and
 * Render subtract it from the mouse to place the held brush.
 */
#include "gui/hud/XPalette.h"

#include <algorithm>
#include <cstdint>

#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/CursorSet.h"
#include "gui/HintPosts.h"
#include "world/GameFlowQueries.h"
#include "world/WindowState.h"
#include "xml/DescriptionFile.h"
#include "xml/Game.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kHitAlpha = 0.5f;
constexpr float kPaintContactAlpha = 0.2f;
constexpr float kFlashEnd = 250.0f;
const engVector kPaintPointShift{20.0f, 15.0f};

// The result points into the live profile, so what Render writes through it lands in the player's
// progress. Null without a current profile.
TProgressLists* PaletteLists() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? &profile->progress.palette : nullptr;
}

// The gate of the hit tests: a disabled palette looks to them like a missing profile.
const TProgressLists* EnabledLists() {
  const TProgressLists* lists = PaletteLists();
  return lists && lists->palette_enabled ? lists : nullptr;
}

engQuadSprite* MainSprite(const std::string& name) {
  return (!name.empty() && g_MainResources) ? g_MainResources->GetSprite(name) : nullptr;
}

// The point is relative to the sprite's own place; a missing sprite is a miss.
bool HitSprite(const engQuadSprite* sprite, const engVector& local) {
  return sprite && SpriteAlphaHitTest(sprite, local, 0.0f, kHitAlpha, false, true, false);
}

// With duplicate types the first entry wins. The pointer aims into the list and dies when the list
// is replaced.
const TPaletteElementXML* FindByType(const std::vector<TPaletteElementXML>& list, int type) {
  const auto it = std::find_if(list.begin(), list.end(),
                               [type](const TPaletteElementXML& e) { return e.type == type; });
  return it == list.end() ? nullptr : &*it;
}

// The big form belongs to games that paint: the current record's, or that
// of a game in one of its open mini-game windows.
bool PaletteGameRuns() {
  if (!g_CurrentGameDesc) return false;
  if (g_CurrentGameDesc->palette_on) return true;
  for (const TGame* record : QueryOpenWindowRecords())
    if (record && record->palette_on) return true;
  return false;
}

}  // namespace

bool CXPalette::TFlash::Advance(float dt) {
  elapsed += dt;
  alpha = std::max(0.0f, (elapsed - kFlashWait) * kFlashRise);
  if (alpha <= kFlashEnd) return false;
  *this = {};
  return true;
}

bool CXPalette::Init() {
  (void)CBackGround::Init();  // the picture part always succeeds
  // A missing or refused file leaves the palette empty; the load logs why.
  (void)LoadDescription(GetParam("palette_xml"));
  return true;
}

bool CXPalette::LoadDescription(const std::string& path) {
  m_Desc = {};
  // Both pointers aim into the lists of m_Desc, so they must go when it is replaced, and a state
  // that speaks of a held brush goes with them.
  m_SelectedBrush = m_SelectedPaint = nullptr;
  m_State = PS_IDLE;
  // Reading into a local keeps a half-read record out of m_Desc when the file is refused.
  TPaletteDesc read;
  const bool ok = !path.empty() && ReadDescriptionFile(path.c_str(), kPaletteDescRoot, &read);
  if (!ok) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Palette file %s refused: unreadable or no \"%s\" record",
                                  path.c_str(), kPaletteDescRoot);
    return false;
  }
  m_Desc = std::move(read);
  ResolveSprites();
  // What is owned at load counts as already shown, so only a later change of the counts starts a
  // fade-in. Without a profile the counts stay as they were.
  if (const TProgressLists* lists = PaletteLists()) {
    m_ShownBrushes = int(lists->palette_entries.size());
    m_ShownPaints = int(lists->palette_extra_entries.size());
  }
  return true;
}

void CXPalette::ResolveSprites() {
  m_Desc.spr_back_mini = MainSprite(m_Desc.back_mini);
  m_Desc.spr_back_big_maska = MainSprite(m_Desc.back_big_maska);
  m_Desc.spr_back_mini_maska = MainSprite(m_Desc.back_mini_maska);
  m_Desc.spr_back_big = MainSprite(m_Desc.back_big);
  for (TPaletteElementXML& brush : m_Desc.Brushes) {
    brush.spr_mini = MainSprite(brush.mini_sprite);
    brush.spr_big = MainSprite(brush.big_sprite);
    brush.spr_big_mask = MainSprite(brush.big_sprite_mask);
    brush.spr_big_paint_mask = MainSprite(brush.big_sprite_paint_mask);
    // These entries picture the brush dipped in each paint; Render picks the one whose type equals
    // the selected paint's.
    for (TPaletteElementXML& entry : brush.paints) {
      entry.spr_mini = MainSprite(entry.mini_sprite);
      entry.spr_big = MainSprite(entry.big_sprite);
    }
  }
  for (TPaletteElementXML& paint : m_Desc.Paints) {
    paint.spr_mini = MainSprite(paint.mini_sprite);
    paint.spr_big = MainSprite(paint.big_sprite);
  }
}

const TPaletteElementXML* CXPalette::FindBrush(int type) const {
  return FindByType(m_Desc.Brushes, type);
}

const TPaletteElementXML* CXPalette::FindPaint(int type) const {
  return FindByType(m_Desc.Paints, type);
}

const TPaletteElementXML* CXPalette::GetSelection(int out[2]) const {
  if (!out) return nullptr;
  // With no paint selected out keeps the caller's values, and the returned brush does not tell
  // whether the pair was written.
  if (m_SelectedBrush && m_SelectedPaint) {
    out[0] = m_SelectedBrush->type;
    out[1] = m_SelectedPaint->type;
  }
  return m_SelectedBrush;
}

engVector CXPalette::FormPosition(const TPaletteElementXML& element) const {
  return m_Pos + (m_Mini ? element.position_mini : element.position_big);
}

engQuadSprite* CXPalette::FormSprite(const TPaletteElementXML& element) const {
  return m_Mini ? element.spr_mini : element.spr_big;
}

bool CXPalette::HitsElement(const TPaletteElementXML& element, const engVector& point) const {
  return HitSprite(FormSprite(element), point - FormPosition(element));
}

// The brushes are tried in owned order and the first hit wins. For a brush standing at (100, 200)
// and a point at (110, 230) the grab is (10, 30), so drawing at the mouse less the grab keeps the
// brush from jumping when it is taken.
const TPaletteElementXML* CXPalette::BrushAt(const engVector& point, engVector& grab) const {
  const TProgressLists* lists = EnabledLists();
  if (!lists) return nullptr;
  for (int type : lists->palette_entries) {
    const TPaletteElementXML* brush = FindBrush(type);
    if (!brush) continue;
    // Written before the test, so after a miss it holds the offset from the last brush tried;
    // Update passes m_GrabOffset itself here.
    grab = point - FormPosition(*brush);
    if (HitsElement(*brush, point)) return brush;
  }
  return nullptr;
}

const TPaletteElementXML* CXPalette::PaintAt(const engVector& point) const {
  const TProgressLists* lists = EnabledLists();
  if (!lists || !m_SelectedBrush) return nullptr;
  // The name decides, not the sprite: a paint mask that is named but was not found does not fall
  // back to the big mask, and then no paint can be hit.
  const engQuadSprite* mask = m_SelectedBrush->big_sprite_paint_mask.empty()
                                  ? m_SelectedBrush->spr_big_mask
                                  : m_SelectedBrush->spr_big_paint_mask;
  if (!mask) return nullptr;
  // The same place at which Render draws the held brush, so contact is judged where the player
  // sees it.
  const engVector brushAt = point - m_GrabOffset;
  for (int type : lists->palette_extra_entries) {
    const TPaletteElementXML* paint = FindPaint(type);
    const engQuadSprite* sprite = paint ? FormSprite(*paint) : nullptr;
    if (!sprite) continue;
    const engVector at = FormPosition(*paint);
    if (SpritesOverlapByAlpha(sprite, at.x, at.y, mask, brushAt.x, brushAt.y, 0,
                              kPaintContactAlpha))
      return paint;
  }
  return nullptr;
}

// Tests the visible picture, where Contains prefers the mask, and uses the big place whatever the
// form; Update asks only in the big form.
bool CXPalette::IsOverBigBack(const engVector& point) const {
  return HitSprite(m_Desc.spr_back_big, point - (m_Pos + m_Desc.position_big));
}

bool CXPalette::Contains(float x, float y) const {
  if (!EnabledLists()) return false;
  const engVector point{x, y};
  // A mask that was found replaces the picture as the hit shape, so the clickable area may differ
  // from what is drawn.
  const engQuadSprite* back =
      m_Mini ? (m_Desc.spr_back_mini_maska ? m_Desc.spr_back_mini_maska : m_Desc.spr_back_mini)
             : (m_Desc.spr_back_big_maska ? m_Desc.spr_back_big_maska : m_Desc.spr_back_big);
  const engVector backAt = m_Pos + (m_Mini ? m_Desc.position_mini : m_Desc.position_big);
  if (HitSprite(back, point - backAt)) return true;
  // Takes the offset BrushAt writes, which leaves m_GrabOffset of a held brush alone.
  engVector grab;
  // Paints count only while a brush is selected, because PaintAt needs that brush's mask.
  return BrushAt(point, grab) || PaintAt(point);
}

bool CXPalette::UpdateBrushCursor(const engVector& point) {
  const TProgressLists* lists = EnabledLists();
  if (!lists) return false;
  for (int type : lists->palette_entries) {
    const TPaletteElementXML* brush = FindBrush(type);
    if (!brush || !HitsElement(*brush, point)) continue;
    // The first brush hit decides: one without a cursor ends the search, and brushes later in the
    // list are not asked.
    if (brush->cursor.empty()) return false;
    m_Cursor = g_CursorSet.FindCursor(brush->cursor);
    if (g_CurrentGame) g_CurrentGame->cursor_index = m_Cursor;
    g_CursorSet.SetCursor(m_Cursor);
    return true;
  }
  return false;
}

void CXPalette::Update(float dt) {
  // Chosen before all else, since the place, picture and hit helpers below depend on the form.
  m_Mini = !PaletteGameRuns();
  CBackGround::Update(dt);
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  const engVector mouse{x, y};
  // With no paint owned nothing can be dipped, so the cursor, the state and the remembered button
  // stay as they are.
  if (const TProgressLists* lists = PaletteLists(); lists && lists->palette_extra_entries.empty())
    return;
  const bool down = g_Engine->Input_IsKeyHeld(kLeftButton);
  const bool newPress = down && !m_ButtonWasDown;

  if (m_Mini) {
    m_State = PS_IDLE;
  } else {
    if (!UpdateBrushCursor(mouse)) m_Cursor = 0;
    switch (m_State) {
      case PS_IDLE:
        // A held button is enough here, so dragging onto a brush takes it too.
        if (down)
          if (const TPaletteElementXML* brush = BrushAt(mouse, m_GrabOffset)) {
            m_SelectedBrush = brush;
            m_State = PS_BRUSH_TAKEN;
          }
        break;
      case PS_BRUSH_TAKEN:
        // The press that took the brush may still be held in the next frames; without waiting for
        // a new one it would count as a dip, and a miss would drop the brush at once.
        if (!newPress) break;
        // The grab offset moved by the fixed shift: a grab of (50, 40) gives (30, 25).
        m_PaintPoint = m_GrabOffset - kPaintPointShift;
        if (const TPaletteElementXML* paint = PaintAt(mouse)) {
          m_SelectedPaint = paint;
          m_State = PS_BRUSH_PAINTED;
          g_HintEvents.palette_brush_painted = true;
        } else {
          ClearSelection();
          m_State = PS_IDLE;
        }
        break;
      case PS_BRUSH_PAINTED:
        // A press on the back picture where the brush touches no paint lays it down; Render then
        // shows it, still dipped, at its own place.
        if (g_Engine->Input_KeyWentDown(kLeftButton) && IsOverBigBack(mouse)) {
          m_PaintPoint = m_GrabOffset - kPaintPointShift;
          if (!PaintAt(mouse)) m_State = PS_BRUSH_USED;
        }
        break;
      case PS_BRUSH_USED:
        // The selected paint is kept, so whichever brush is picked up now is already dipped in it
        // and skips the taken state.
        if (newPress)
          if (const TPaletteElementXML* brush = BrushAt(mouse, m_GrabOffset)) {
            m_SelectedBrush = brush;
            m_State = PS_BRUSH_PAINTED;
          }
        break;
      default:
        break;
    }
  }
  // Stored in the mini form too, so a button held across a change of form is not a new press.
  m_ButtonWasDown = down;
}

// The alpha goes into the top byte over white, which leaves the picture's colours unchanged: 128
// gives 0x80FFFFFF.
void CXPalette::DrawAt(engQuadSprite* sprite, const engVector& at, int alpha) const {
  if (!sprite) return;
  const uint32_t colour = (uint32_t(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu;
  DrawSpriteEx(sprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour, nullptr);
}

void CXPalette::Render() {
  TProgressLists* lists = PaletteLists();
  if (!lists || !lists->palette_enabled) return;
  const float dt = g_Engine->Timer_GetFrameDelta();
  const int alpha = m_Mini ? 255 : std::clamp(g_WindowOpenness, 0, 255);
  // Passes CBackGround by, because the palette draws the back picture of its current form itself.
  CBaseGui::Render();

  engQuadSprite* back = m_Mini ? m_Desc.spr_back_mini : m_Desc.spr_back_big;
  const engVector backAt = m_Pos + (m_Mini ? m_Desc.position_mini : m_Desc.position_big);
  if (back) {
    // Until the profile's flag is set the mini back fades in; the end of the fade sets it, and
    // from then on the back is drawn plainly.
    if (m_Mini && !lists->palette_flag) {
      const bool done = m_BackFlash.Advance(dt);
      if (m_BackFlash.Rising()) DrawAt(back, backAt, int(m_BackFlash.alpha));
      if (done) lists->palette_flag = 1;
    } else {
      DrawAt(back, backAt, alpha);
    }
  }

  // Brushes fade in only in the mini form.
  const int ownedBrushes = int(lists->palette_entries.size());
  // The flash hangs on the count, not on single brushes: with 2 shown and 3 owned the whole row
  // stays hidden through the wait and fades in together.
  const bool brushFlash = m_Mini && ownedBrushes != m_ShownBrushes;
  // The short circuit keeps the flash from advancing while nothing new is due.
  const bool brushFlashDone = brushFlash && m_BrushFlash.Advance(dt);
  const int brushFlashAlpha = int(m_BrushFlash.alpha);
  for (int type : lists->palette_entries) {
    const TPaletteElementXML* brush = FindBrush(type);
    if (!brush) continue;
    if (!m_Mini) {
      // The selected brush leaves the row; the switch at the end draws it according to the state.
      if (brush != m_SelectedBrush) DrawAt(brush->spr_big, FormPosition(*brush), alpha);
    } else if (!brushFlash) {
      DrawAt(brush->spr_mini, FormPosition(*brush), alpha);
    } else if (brushFlashAlpha > 0) {
      DrawAt(brush->spr_mini, FormPosition(*brush), brushFlashAlpha);
    }
  }
  if (brushFlashDone) m_ShownBrushes = ownedBrushes;

  const int ownedPaints = int(lists->palette_extra_entries.size());
  // Unlike the brushes, the paints fade in in both forms.
  const bool paintFlash = ownedPaints != m_ShownPaints;
  const bool paintFlashDone = paintFlash && m_PaintFlash.Advance(dt);
  const int paintFlashAlpha = int(m_PaintFlash.alpha);
  if (paintFlash && m_PaintFlash.Rising()) g_HintEvents.palette_first_paint = true;
  for (int type : lists->palette_extra_entries) {
    const TPaletteElementXML* paint = FindPaint(type);
    if (!paint) continue;
    if (!paintFlash)
      DrawAt(FormSprite(*paint), FormPosition(*paint), alpha);
    else if (paintFlashAlpha > 0)
      DrawAt(FormSprite(*paint), FormPosition(*paint), paintFlashAlpha);
  }
  if (paintFlashDone) m_ShownPaints = ownedPaints;

  // The selected brush comes last so that it lies over the back, the row and the paints.
  if (!m_SelectedBrush || !m_DrawBrush) return;
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  const engVector held = engVector{x, y} - m_GrabOffset;
  const TPaletteElementXML* dipped = nullptr;
  // Stays null when the brush lists no picture for that paint, and then nothing is drawn for the
  // dipped states.
  if (m_SelectedPaint) dipped = FindByType(m_SelectedBrush->paints, m_SelectedPaint->type);
  switch (m_State) {
    case PS_BRUSH_TAKEN:
      DrawAt(m_SelectedBrush->spr_big, held, alpha);
      break;
    case PS_BRUSH_PAINTED:
      if (dipped) DrawAt(dipped->spr_big, held, alpha);
      break;
    case PS_BRUSH_USED:
      if (dipped) DrawAt(dipped->spr_big, m_Pos + m_SelectedBrush->position_big, alpha);
      break;
    default:
      break;
  }
}
