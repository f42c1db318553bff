// The strip's drawing: the window of slots, clipped to the render target's
// size, with the pictures cut to the collected percent, and the overlay of
// the item under the mouse or held.
#include <algorithm>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/EngineTypes.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/Text.h"
#include "gui/hud/InventoryWidget.h"
#include "gui/hud/MultiElement.h"
#include "media/ParticleManager.h"

namespace {

constexpr int kSlotBlend = BLEND_ALPHABLEND | BLEND_ZWRITE;  // 6
constexpr uint32_t kHalfWhite = 0x80FFFFFFu;

// Replaces the alpha byte and keeps the RGB, so an alpha already in the colour is lost, not
// multiplied: WithAlpha(0xFFFFFFFF, 128) gives 0x80FFFFFF. The clamp keeps a value such as 300
// from wrapping when it is shifted into the top byte.
uint32_t WithAlpha(uint32_t colour, int alpha) {
  return (uint32_t(std::clamp(alpha, 0, 255)) << 24) | (colour & 0x00FFFFFFu);
}

}  // namespace

// The blend mode lives in the sprite, which other drawing may use too, so it is swapped for this
// one draw and put back. The sprite must not be null; the callers test it first.
void CMultiElement::DrawWithSlotBlend(engQuadSprite* sprite, float x, float y, uint32_t colour) {
  const int blend = sprite->quad.blend;
  sprite->quad.blend = kSlotBlend;
  DrawSpriteEx(sprite, x, y, 0.0f, 1.0f, 0.0f, &colour, nullptr);
  sprite->quad.blend = blend;
}

void CMultiElement::Render() {
  // Slots can be removed while one is held. An index past the end is dropped here, before the
  // drawing and the overlay use it.
  if (m_HeldIndex >= int(m_Slots.size())) m_HeldIndex = -1;
  CBaseGui::Render();
  RenderHeldItem();

  const engVector origin = m_Pos + m_HotSpot;
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    if (!profile->options.full_screen) {
      g_Engine->Gfx_SetClipping(int(origin.x), int(origin.y), int(m_ClipWidth), int(m_ClipHeight));
    } else {
      // The clip is in back-buffer pixels: the logical rectangle goes through
      // the same full-screen transform as the slots, so a stretched desktop
      // (5:4) scales each axis by its own factor.
      const float sx = g_ScreenScaleX, sy = g_ScreenScaleY;
      // The shift is added after scaling and on x alone: with origin.x 100, a scale of 1.5 and a
      // shift of 20 the clip starts at pixel 170.
      g_Engine->Gfx_SetClipping(int(origin.x * sx) + int(g_ScreenShiftX), int(origin.y * sy),
                                int(m_ClipWidth * sx), int(m_ClipHeight * sy));
    }
  }
  DrawSlots();
  // The overlay comes after the strip's rectangle is lifted, so its info text and effects may
  // reach past the window of slots.
  g_Engine->Gfx_SetClipping();
  RenderOverlay();
}

void CMultiElement::DrawSlots() {
  const int count = int(m_Slots.size());
  if (count == 0 || m_FirstVisible < 0) return;
  // A selected slot takes precedence over the one under the mouse.
  const int highlight = m_SelectedIndex != -1 ? m_SelectedIndex : HitTestSlots();
  const CBaseGui* back = GetInventoryBackWidget();
  const engVector origin = m_Pos + m_HotSpot;
  const float segment = m_Horizontal ? m_SegmentWidth : m_SegmentHeight;
  const float scroll = m_Horizontal ? m_ScrollOffset.x : m_ScrollOffset.y;
  // After removals the first visible index may lie past the end, so drawing starts from the last
  // slot at the latest.
  const int first = std::min(m_FirstVisible, count - 1);
  // One more slot is drawn on both sides, so that a scrolled strip shows partly visible neighbours
  // for the clip to cut. With first 2 and five visible, i runs from 1 to 7; with one visible there
  // are no neighbours.
  const int extra = m_MaxVisible > 1 ? 1 : 0;
  for (int i = first - extra; i <= first + m_MaxVisible + extra - 1; ++i) {
    if (i < 0 || i >= count) continue;
    TMultiElementSlot& slot = m_Slots[size_t(i)];
    int slotAlpha = back ? back->GetAlpha() : m_Alpha;
    // A slot taking part in a combination uses its own falling alpha in place of the strip's.
    if (const auto fade = m_FadeAlphas.find(slot.name); fade != m_FadeAlphas.end())
      slotAlpha = static_cast<int>(fade->second);

    // The combination's result lies beneath the target slot at full alpha, so it shows through as
    // the target's picture fades. For slot 4 with first visible 2, a segment of 80 and a scroll of
    // -10, it stands 150 along the strip.
    if (m_ResultSprite && slot.name == m_TargetName) {
      const engVector at =
          origin + Along(float(i) * segment - float(m_FirstVisible) * segment + scroll);
      const uint32_t white = 0xFFFFFFFFu;
      DrawSpriteEx(m_ResultSprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &white, nullptr);
    }
    const engVector pos = GetSlotPos(i, true);
    const bool marked = (i == highlight && !m_FirstShiftSelection) || i == m_HeldIndex;
    // The half-white of a marked slot replaces the slot's alpha for the picture; the backing below
    // gets slotAlpha in either case.
    const uint32_t colour = marked ? kHalfWhite : WithAlpha(0xFFFFFFFFu, slotAlpha);
    if (slot.backSprite)
      DrawWithSlotBlend(slot.backSprite, pos.x, pos.y, WithAlpha(colour, slotAlpha));
    // Whatever a form answers, the cut stays inside the picture.
    const float percent = std::clamp(GetScalePercent(i), 0.0f, 100.0f);

    for (TMultiElementText& entry : slot.entries) {
      if (m_HintTime >= 0.0f) {
        const engVector hintAt = pos + m_HintOffset;
        if (m_HintSlotA == i) g_ParticleManager.SetPosition(m_HintA.Get(), &hintAt, true);
        if (m_HintSlotB == i) g_ParticleManager.SetPosition(m_HintB.Get(), &hintAt, true);
      }
      for (const CEmitterHolder* hint : {&m_HintA, &m_HintB})
        if (g_ParticleManager.IsAlive(hint->Get()))
          g_ParticleManager.Render(hint->Get(), &slotAlpha, false);
      if (engQuadSprite* sprite = entry.sprite) {
        const float x = sprite->texX, y = sprite->texY, w = sprite->width, h = sprite->height;
        // The picture fills from the bottom. At 25 percent and a height of 80 the cut is 60: the
        // texture starts 60 lower, 20 rows remain, and they are drawn 60 further down, where they
        // stand in the whole picture.
        const float cut = (100.0f - percent) * (h / 100.0f);
        sprite->SetTextureRect(x, y + cut, w, h - cut);
        DrawWithSlotBlend(sprite, pos.x, pos.y + cut, colour);
        // The full rectangle must come back, since the next draw reads its size from the sprite
        // and would otherwise cut what is already cut.
        sprite->SetTextureRect(x, y, w, h);
      }
      // One text widget serves all entries. Alpha and text are set anew at each use, so just its
      // position has to be restored.
      if (auto* text = dynamic_cast<CText*>(m_TextTemplate)) {
        const engVector home = text->GetPos();
        text->SetAlpha(slotAlpha);
        text->SetText(entry.text);
        text->PlaceAt(pos + entry.textOffset);
        text->Render();
        text->PlaceAt(home);
      }
      if (entry.glowSprite) {
        // The glow is no stronger than its slot: with slotAlpha 100 and glowAlpha 200 it is drawn
        // at 100.
        const int glow = std::min(slotAlpha, static_cast<int>(entry.glowAlpha));
        DrawWithSlotBlend(entry.glowSprite, pos.x, pos.y, WithAlpha(colour, glow));
      }
      g_ParticleManager.SetPosition(slot.slotEmitter.Get(), &pos, true);
      g_ParticleManager.Render(slot.slotEmitter.Get(), nullptr, false);
    }
    if (g_CurrentGame && g_CurrentGame->IsMatch3Game()) RenderSlotInfo(i, &pos);
  }
}

void CMultiElement::RenderOverlay() {
  // A held item wins over the mouse. The hit test may find nothing, which the range check below
  // filters out.
  const int index = m_HeldIndex != -1 ? m_HeldIndex : HitTestSlots();
  if (index >= 0 && size_t(index) < m_Slots.size()) {
    const TMultiElementSlot& slot = m_Slots[size_t(index)];
    if (!slot.entries.empty() && slot.entries.front().sprite) {
      const engQuadSprite* s = slot.entries.front().sprite;
      const float segment = m_Horizontal ? m_SegmentWidth : m_SegmentHeight;
      const float scroll = m_Horizontal ? m_ScrollOffset.x : m_ScrollOffset.y;
      // Half the picture's size moves the point from the slot's corner to the picture's centre,
      // where the info and the held effect are placed.
      const engVector p = m_Pos + m_HotSpot + engVector(s->width / 2.0f, s->height / 2.0f) +
                          Along(float(index - m_FirstVisible) * segment + scroll);
      if (!IsMouseOverInventoryButtons() && !g_InventoryInLayer) RenderSlotInfo(index, &p);
      if (m_HeldIndex != -1) RenderHeldEffect(&p);
    }
  }
  // In CStaticInventory this draws the arrival effects of the entries, above the slots and outside
  // the clip.
  RenderSlotParticles();
  for (const CEmitterHolder* hint : {&m_HintA, &m_HintB})
    if (g_ParticleManager.IsAlive(hint->Get()))
      g_ParticleManager.Render(hint->Get(), &m_Alpha, false);
  g_ParticleManager.Render(m_ReturnEmitter.Get(), nullptr, false);
}
