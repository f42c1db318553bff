/*
 * Draws a text in a bitmap font, at once or typed character by character with particles following.
 * The setters rebuild m_EffectLines through RestartEffect, the first line active and the rest
 * waiting. Update runs the emitter and the start delay, but the typing itself advances in
 * TypeLine, so a text that is not drawn does not type. When the last line is complete TypeLine
 * clears m_EffectRunning, and DrawLineAt draws plain text from then on. An emitter id of -1 means
 * that there are no particles.
 */
#include "gui/Text.h"

#include "app/player/MainResources.h"
#include "engine/BitmapFont.h"
#include "engine/GeometryMotion.h"
#include "engine/LeadingNumber.h"
#include "engine/ResourceSet.h"
#include "engine/TextConvert.h"
#include "gui/GuiTypes.h"
#include "media/ParticleManager.h"

namespace {

// Besides parking the particles this is a mark: TypeLine takes any x up to -900 as parked and
// jumps to the character instead of gliding.
constexpr float kParked = -1000.0f;

engBitmapFont* MainFont(const std::string& name) {
  if (name.empty() || !g_MainResources) return nullptr;
  return g_MainResources->GetFont(name);
}

}  // namespace

bool CText::Init() {
  // A label works whatever its children's set-up reported.
  (void)CBaseGui::Init();
  m_Font = MainFont(GetParam("font_name"));
  m_SecondFont = MainFont(GetParam("second_font_name"));
  const std::string text = GetParam("default_text");
  // Emptied first, because the results of the conversions are ignored: one that writes nothing
  // leaves an empty text rather than the old one.
  m_Text.clear();
  m_NarrowText.clear();
  (void)Utf8ToWide(text, m_Text);
  (void)Utf8ToAnsi(text, m_NarrowText);
  const std::string align = GetParam("align");
  if (!align.empty()) m_Align = LeadingInt(align.c_str());
  m_TextShift = {LeadingFloat(GetParam("text_dx").c_str()),
                 LeadingFloat(GetParam("text_dy").c_str())};
  m_EffectEnabled = LeadingInt(GetParam("effect_on").c_str()) == 1;
  m_ShiftLeft = LeadingInt(GetParam("shift_left").c_str());
  m_ShiftTop = LeadingInt(GetParam("shift_top").c_str());
  m_ShiftRight = LeadingInt(GetParam("shift_right").c_str());
  m_ShiftBottom = LeadingInt(GetParam("shift_bottom").c_str());
  m_LineSpacing = LeadingInt(GetParam("delta_h").c_str());
  m_EffectSpeed = LeadingFloat(GetParam("coeff_fx").c_str());
  m_EffectName = GetParam("fx_particle");
  m_Emitter.Reset(m_EffectName.empty() ? -1 : g_ParticleManager.Create(m_EffectName.c_str()));
  m_ParticleOffset = {LeadingFloat(GetParam("particle_dx").c_str()),
                      LeadingFloat(GetParam("particle_dy").c_str())};
  m_StartDelay = LeadingFloat(GetParam("start_fx_time").c_str());
  // Only the first font is required; a missing second one makes GetFont fall back to it.
  return m_Font != nullptr;
}

// Drops the lines, so the caller has to fill m_EffectLines afterwards. The next typed character is
// then reached by a jump, as the particles are parked.
void CText::RestartEffect() {
  m_ParticlePos = {kParked, kParked};
  m_EffectLines.clear();
  m_DelayTimer = m_StartDelay;
  m_MoveParticles = true;
  if (m_EffectEnabled) {
    m_EffectRunning = true;
    if (m_Emitter.Get() != -1) g_ParticleManager.Start(m_Emitter.Get());
  }
}

void CText::BuildEffectLines(const std::vector<std::u16string>& texts) {
  RestartEffect();
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].empty()) continue;
    TTextEffectLine line;
    // The other lines wait until TypeLine has finished the one before them.
    line.active = i == 0;
    line.wide = texts[i];
    m_EffectLines.push_back(std::move(line));
  }
}

void CText::BuildEffectLinesA(const std::vector<std::string>& texts) {
  RestartEffect();
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].empty()) continue;
    TTextEffectLine line;
    line.active = i == 0;
    line.narrow = texts[i];
    line.fromNarrow = true;
    m_EffectLines.push_back(std::move(line));
  }
}

void CText::SetText(std::u16string_view text) {
  m_Text = text;
  // Other types build their lines themselves, as CRichText does from its wrapped text.
  if (GetType() == GT_TEXT) BuildEffectLines({m_Text});
}

void CText::SetTextA(const char* text) {
  m_NarrowText = text ? text : "";
  if (GetType() == GT_TEXT) BuildEffectLinesA({m_NarrowText});
}

void CText::SetVisible(bool visible) {
  if (!IsVisible() && visible && m_EffectEnabled) m_EffectRunning = true;
  CBaseGui::SetVisible(visible);
  if (!visible) m_EffectRunning = false;
  BuildEffectLines({m_Text});
}

void CText::Update(float dt) {
  CBaseGui::Update(dt);
  UpdateEffect(dt);
}

void CText::UpdateEffect(float dt) {
  if (m_Emitter.Get() != -1) g_ParticleManager.UpdateEmitter(dt, m_Emitter.Get());
  // Runs on below 0: TypeLine waits while it is above 0, and DrawLineAt shows the particles once
  // it is below.
  m_DelayTimer -= dt;
}

void CText::Render() {
  CBaseGui::Render();
  DrawLine(m_Text, 0);
}

TGuiRect CText::GetTextRect() const {
  // The right shift moves the edge, so the width takes the difference: a width of 100 with shifts
  // of 5 and -5 becomes 90.
  return {m_Rect.left + m_ShiftLeft, m_Rect.top + m_ShiftTop,
          m_Rect.width + m_ShiftRight - m_ShiftLeft, m_Rect.height + m_ShiftBottom - m_ShiftTop};
}

engBitmapFont* CText::GetFont() const {
  if (m_FontOverride) return m_FontOverride;
  if (!m_UseFirstFont && m_SecondFont) return m_SecondFont;
  return m_Font;
}

void CText::SetFont(const char* name) {
  // When no font is found the present one stays.
  if (engBitmapFont* font = MainFont(name ? name : "")) m_Font = font;
}

void CText::DrawLineAt(std::u16string_view text, int row, int effectLine) {
  engBitmapFont* font = GetFont();
  if (!font) return;
  // Aligned texts measure the scaled rectangle.
  const float width = m_Align == 1 || m_Align == 2 ? float(int(m_Scale * float(m_Rect.width)))
                                                   : float(m_Rect.width);
  float x = m_Pos.x + float(m_Rect.left + m_ShiftLeft);
  float y = m_Pos.y + float(m_Rect.top + m_ShiftTop);
  // The anchor is derived from this: with a width of 200 at scale 1 and shifts of 10 and -10 it is
  // 180, so align 1 starts from x + 180 and align 2 from x + 90.
  const float available = width + float(m_ShiftRight - m_ShiftLeft);
  if (m_Align == 1) x += available;
  if (m_Align == 2) x += available * 0.5f;
  m_Colour = (uint32_t(GetAlpha()) << 24) | (m_Colour & 0x00FFFFFFu);
  font->SetColor(m_Colour);
  font->scale = m_Scale;
  // A spacing of 4 and a font height of 20.6 give 24, so row 2 at scale 1.5 lies 72 lower.
  y += float(m_LineSpacing + int(font->height)) * float(row) * m_Scale;
  const float drawX = x + m_DrawOffset.x + m_TextShift.x;
  const float drawY = y + m_DrawOffset.y + m_TextShift.y;
  if (!m_EffectRunning)
    font->Render(drawX, drawY, m_Align, text);
  else
    TypeLine(*font, drawX, drawY, text, effectLine);
  if (m_DelayTimer < 0.0f && m_Emitter.Get() != -1)
    g_ParticleManager.Render(m_Emitter.Get(), nullptr, false);
}

void CText::TypeLine(engBitmapFont& font, float x, float y, std::u16string_view text, int index) {
  if (m_DelayTimer > 0.0f || index < 0 || size_t(index) >= m_EffectLines.size()) return;
  TTextEffectLine& line = m_EffectLines[size_t(index)];
  if (!line.active) return;
  const int highlight = line.shown;
  const int alpha = int(line.alpha);
  float cx = 0.0f, cy = 0.0f;
  // Draws the progress made up to the last draw; cx and cy come back as the point the particles
  // head for.
  font.Render(x, y, m_Align, text, &highlight, &alpha, &cx, &cy);
  if (line.shown < line.Length()) {
    // The character is shown in the frame its alpha reaches 255.
    (void)MoveTowardsValue(&line.alpha, 255.0f, m_EffectSpeed * 10.0f);
    if (line.alpha >= 255.0f) {
      ++line.shown;
      line.alpha = 0.0f;
    }
    engVector target{cx, cy};
    if (m_ParticlePos.x <= -900.0f)
      m_ParticlePos = target;
    else
      (void)MovePointTowards(&m_ParticlePos, &target, m_EffectSpeed / 586.2f);
    if (m_Emitter.Get() != -1) {
      const engVector at{m_ParticlePos.x + m_ParticleOffset.x,
                         m_ParticlePos.y + m_ParticleOffset.y};
      g_ParticleManager.SetPosition(m_Emitter.Get(), &at, m_MoveParticles);
    }
    m_MoveParticles = false;
    return;
  }
  if (size_t(index) + 1 < m_EffectLines.size()) {
    TTextEffectLine& next = m_EffectLines[size_t(index) + 1];
    // This branch runs at each draw of a finished line, so the particles are parked only when the
    // next line starts; otherwise they would be sent back while it is typed.
    if (!next.active) m_ParticlePos = {kParked, kParked};
    next.active = true;
    return;
  }
  if (m_Emitter.Get() != -1) {
    g_ParticleManager.Stop(m_Emitter.Get(), false);
    const engVector parked{kParked, kParked};
    g_ParticleManager.SetPosition(m_Emitter.Get(), &parked, true);
  }
  m_EffectRunning = false;
}

void CText::CopyFrom(const CText& other) {
  CBaseGui::CopyFrom(other);
  m_FontOverride = other.m_FontOverride;
  m_Font = other.m_Font;
  m_SecondFont = other.m_SecondFont;
  m_NarrowText = other.m_NarrowText;
  m_Text = other.m_Text;
  m_Align = other.m_Align;
  m_Colour = other.m_Colour;
  m_UseFirstFont = other.m_UseFirstFont;
  m_DrawOffset = other.m_DrawOffset;
  m_TextShift = other.m_TextShift;
  m_ShiftLeft = other.m_ShiftLeft;
  m_ShiftTop = other.m_ShiftTop;
  m_ShiftRight = other.m_ShiftRight;
  m_ShiftBottom = other.m_ShiftBottom;
  m_LineSpacing = other.m_LineSpacing;
  m_EffectEnabled = other.m_EffectEnabled;
  m_EffectRunning = other.m_EffectRunning;
  m_ParticlePos = other.m_ParticlePos;
  m_EffectSpeed = other.m_EffectSpeed;
  // Must come before the emitter, which is created from this object's own name.
  m_EffectName = other.m_EffectName;
  // The copy's own emitter: deleting either text leaves the other's alive.
  m_Emitter.Reset(m_EffectName.empty() ? -1 : g_ParticleManager.Create(m_EffectName.c_str()));
  if (m_EffectRunning && m_Emitter.Get() != -1) g_ParticleManager.Start(m_Emitter.Get());
  m_ParticleOffset = other.m_ParticleOffset;
  m_MoveParticles = other.m_MoveParticles;
  m_StartDelay = other.m_StartDelay;
  m_DelayTimer = other.m_DelayTimer;
  // The copy types on from the character the source has reached.
  m_EffectLines = other.m_EffectLines;
}

std::unique_ptr<CText> CText::CloneText() const {
  auto copy = std::make_unique<CText>();
  copy->CopyFrom(*this);
  return copy;
}

void CText::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  // A derived Clone arrives here with its own object, which a plain CText must not replace.
  if (!out) {
    out = CloneText();
    out->SetName(name ? name : "");
  }
  CBaseGui::Clone(name, out);
}
