/*
 * Keeps a list row's data and media, and draws the row through a text template that the caller
 * passes in. Copies make their own animation, while emitters are never copied. Render first
 * advances the effect and the animation, then draws the text or icon, the picture, the sign and
 * the decorations in that order. It changes the template's blend, icon and text as it goes, so
 * each way out must put blend and icon back.
 */
#include "gui/ListBoxBaseElement.h"

#include <algorithm>

#include "engine/BitmapFont.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/WideFormat.h"
#include "gui/BaseListBox.h"
#include "gui/GuiGameContext.h"
#include "gui/GuiManager.h"
#include "gui/RichText.h"
#include "gui/Text.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "xml/GameParams.h"

namespace {

constexpr float kParticleSeconds = 2.0f;
constexpr float kDecorationDx = 60.0f, kDecorationDy = 10.0f;
constexpr int kRowFrameBlend = BLEND_ALPHABLEND | BLEND_ZWRITE;  // 6

// The blend is written into the sprites themselves and lasts beyond the draw, which is why Render
// sets it a second time afterwards.
void SetStateFramesBlend(CAnimObject& object, int blend) {
  if (TAnimState* state = object.GetCurrentState())
    for (TAnimFrame& frame : state->frames)
      if (frame.sprite) frame.sprite->quad.blend = blend;
}

float FrameTime() { return g_Engine ? g_Engine->Timer_GetFrameDelta() : 0.0f; }

// Alpha goes into the top byte over white, so 128 gives 0x80FFFFFF; values outside 0 to 255 are
// clamped first so they can't wrap.
void DrawSprite(engQuadSprite* sprite, float x, float y, int alpha) {
  if (!sprite) return;
  sprite->SetColor((uint32_t(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu);
  sprite->Render(x, y);
}

}  // namespace

// The members take their defaults before the assignment runs, so both holders start at -1 and
// there is nothing to release.
CListBoxBaseElement::CListBoxBaseElement(const CListBoxBaseElement& other) { *this = other; }

// Each field is copied by hand, so a new one must be added here too. Picture, font, object and
// description are shared pointers to things the row doesn't delete; sub-items are copied in depth,
// each with its own animation.
CListBoxBaseElement& CListBoxBaseElement::operator=(const CListBoxBaseElement& other) {
  if (this == &other) return *this;
  control_id = other.control_id;
  text = other.text;
  icon_name = other.icon_name;
  number = other.number;
  data = other.data;
  object = other.object;
  description = other.description;
  sub_items = other.sub_items;
  expanded = other.expanded;
  picture = other.picture;
  text_offset = other.text_offset;
  picture_offset = other.picture_offset;
  available = other.available;
  hold_last_frame = other.hold_last_frame;
  alpha = other.alpha;
  font = other.font;
  particle_time = 0.0f;
  m_Emitter.Reset();
  m_AnimationName = other.m_AnimationName;
  m_Animation.Reset(m_AnimationName.empty() ? -1
                                            : g_AnimationLibrary.Create(m_AnimationName.c_str()));
  return *this;
}

// The pointer leads into the vector, so adding another sub-item may invalidate it.
CListBoxBaseElement* CListBoxBaseElement::AddSubItem(engQuadSprite* sprite, intptr_t value) {
  if (!sprite) return nullptr;
  CListBoxBaseElement& item = sub_items.emplace_back();
  item.picture = sprite;
  item.data = value;
  return &item;
}

void CListBoxBaseElement::FillListBox(CBaseListBox* list) const {
  if (!list) return;
  list->Clear();
  for (const CListBoxBaseElement& item : sub_items) list->AddItem(item);
}

void CListBoxBaseElement::SetParticle(const std::string& effect) {
  m_Emitter.Reset(g_ParticleManager.Create(effect.c_str()));
  if (m_Emitter.Get() != -1) {
    g_ParticleManager.Start(m_Emitter.Get());
    g_ParticleManager.UpdateEmitter(FrameTime(), m_Emitter.Get());
  }
  // Set even when no emitter was made; Render tests the id before it acts on the time.
  particle_time = kParticleSeconds;
}

// The name is kept only on success, so a failed call can be repeated, and copies don't try a name
// that never worked.
void CListBoxBaseElement::SetAnimation(const std::string& name) {
  if (m_Animation.Get() != -1) return;
  m_Animation.Reset(g_AnimationLibrary.Create(name.c_str()));
  if (m_Animation.Get() != -1) m_AnimationName = name;
}

void CListBoxBaseElement::Render(CBaseListBox& list, CText* text, float x, float y,
                                 const engVector* offset) {
  const int listAlpha = list.GetAlpha();
  // Text and bound control use the lower of this and the list's alpha: if alpha_word is 100, they
  // get 100 in a list at 255 but 60 in one fading at 60. Picture, sign and decorations follow the
  // list alone.
  alpha = available ? float(listAlpha) : g_GameParams.alpha_word;
  const float dt = FrameTime();

  // The time runs down only when the row is drawn, and twice as fast if it is drawn twice a frame.
  particle_time -= dt;
  if (particle_time < 0.0f && m_Emitter.Get() != -1) {
    g_ParticleManager.Stop(m_Emitter.Get(), true);
    m_Emitter.Reset();
  }
  if (m_Emitter.Get() != -1) {
    g_ParticleManager.UpdateEmitter(dt, m_Emitter.Get());
    if (!g_ParticleManager.IsAlive(m_Emitter.Get())) m_Emitter.Reset();
  }
  if (m_Animation.Get() != -1) {
    if (!available) {
      (void)g_AnimationLibrary.Play(m_Animation.Get(), true, false, false);
      if (hold_last_frame) g_AnimationLibrary.ShowLastFrame(m_Animation.Get());
    }
    g_AnimationLibrary.Update(m_Animation.Get(), dt);
  }

  // Takes its position as arguments because x and y may move before the call; a row at (100, 200)
  // puts both at (160, 210).
  const auto drawDecorations = [&](float atX, float atY) {
    if (m_Animation.Get() != -1)
      g_AnimationLibrary.Render(m_Animation.Get(), atX + kDecorationDx, atY + kDecorationDy, 0.0f,
                                nullptr, &listAlpha);
    if (m_Emitter.Get() != -1) {
      const engVector at{atX + kDecorationDx, atY + kDecorationDy};
      g_ParticleManager.SetPosition(m_Emitter.Get(), &at, true);
      g_ParticleManager.Render(m_Emitter.Get(), &listAlpha, false);
    }
  };

  if (text) {
    auto* rich = dynamic_cast<CRichText*>(text);
    text->SetFontOverride(font);
    std::u16string numberText;
    float numberX = 0.0f;
    // The order of the tests matters: SetIconFromObject sets the icon even when there is no
    // number, and a number is prepared only once the icon is in place. With a number 40 wide, an
    // icon 64 wide and x at 100, the icon goes to 80 and the number to 144.
    if (!icon_name.empty() && rich && rich->SetIconFromObject(icon_name) && number != -1) {
      numberText = FormatWideText(u" №%d", number);
      if (engBitmapFont* measure = text->GetFirstFont())
        x -= measure->GetTextWidth(numberText) * 0.5f;
      const engQuadSprite* icon = GuiGameContext().LocationSprite(icon_name);
      numberX = x + (icon ? icon->width : 0.0f);
    }
    text->PlaceAt({x, y});
    text->SetDrawOffset(text_offset.x, text_offset.y);
    text->SetAlpha(std::min(listAlpha, int(alpha)));
    if (engBitmapFont* rowFont = text->GetFont()) {
      // The template's picture blends like the slots of the item strip while
      // the row draws, then like the font again.
      SetStateFramesBlend(*text, kRowFrameBlend);
      text->SetText(this->text);
      // Mode 0 calls the base class's Render directly, bypassing any override, and then draws a
      // single line. It returns early, so number, bound control, picture and sign are skipped, and
      // blend and icon are restored here.
      if (list.GetDrawMode() == 0) {
        text->CAnimObject::Render();
        text->DrawLine(this->text, 0);
        SetStateFramesBlend(*text, rowFont->GetBlendMode());
        drawDecorations(x, y);
        if (rich) rich->SetIcon(nullptr);
        return;
      }
      text->Render();
      // A second pass through the same template draws the number; its place and text are then put
      // back. A non-empty numberText implies that rich is not null.
      if (!numberText.empty()) {
        rich->SetIcon(nullptr);
        text->SetText(numberText);
        text->PlaceAt({numberX, y});
        text->Render();
        text->PlaceAt({x, y});
        text->SetText(this->text);
      }
      SetStateFramesBlend(*text, rowFont->GetBlendMode());
    }
    if (rich) rich->SetIcon(nullptr);
  }

  // Only the alpha is passed on, not the position; an id absent from the registry is skipped.
  if (control_id != -1) {
    const auto& registry = g_GuiManager.Registry();
    const auto bound = registry.find(control_id);
    if (bound != registry.end() && bound->second)
      bound->second->SetAlpha(std::min(listAlpha, int(alpha)));
  }

  if (picture) {
    // The shift stays in x and y, so the sign and decorations below move along with the picture.
    if (offset) {
      x += offset->x;
      y += offset->y;
    }
    if (!(list.GetState() == LS_DRAGGING && !list.IsDragEnabled()))
      DrawSprite(picture, x + picture_offset.x, y + picture_offset.y, listAlpha);
  }
  if (engQuadSprite* sign = list.SignFor(*this)) {
    const engVector at = list.SignOffset();
    DrawSprite(sign, x + at.x, y + at.y, listAlpha);
  }
  drawDecorations(x, y);
}
