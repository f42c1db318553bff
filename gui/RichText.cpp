/*
 * Wraps a text into lines and draws those that fit, starting at m_FirstLine. The setters go
 * through Relayout, which wraps the text and hands the lines to the typing effect of CText,
 * starting it anew. Render wraps again on its own, so the lines follow the present rectangle and
 * font while the typing goes on.
 */
#include "gui/RichText.h"

#include <algorithm>

#include "engine/BitmapFont.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "gui/GuiGameContext.h"

namespace {

constexpr char16_t kBreak = u'@';

}  // namespace

bool CRichText::Init() {
  if (!CEditField::Init()) return false;
  // Passes a copy, so that the view the setters read does not point into m_Text while they write
  // it.
  SetText(std::u16string(m_Text));
  if (GetStateCount() > 0) SetState(0);
  return true;
}

engBitmapFont* CRichText::LayoutFont() const {
  if (!m_UseFirstFont && m_SecondFont) return m_SecondFont;
  return m_Font;
}

std::vector<std::u16string> CRichText::Layout() const {
  std::vector<std::u16string> lines;
  engBitmapFont* font = LayoutFont();
  if (!font) return lines;
  // The font object carries the scale DrawLineAt last set, so widths are measured at 1 and the old
  // scale is put back at the end.
  const float scale = font->scale;
  font->scale = 1.0f;
  const float width = float(GetTextRect().width);
  // Chunks: runs between spaces, and each "@" on its own.
  std::vector<std::u16string> chunks;
  std::u16string current;
  for (char16_t c : m_Text) {
    if (c == u' ' || c == kBreak) {
      if (!current.empty()) chunks.push_back(std::move(current));
      current.clear();
      if (c == kBreak) chunks.emplace_back(1, kBreak);
    } else {
      current += c;
    }
  }
  if (!current.empty()) chunks.push_back(std::move(current));

  std::u16string line;
  for (size_t i = 0; i < chunks.size();) {
    const std::u16string& chunk = chunks[i];
    const bool isBreak = chunk.size() == 1 && chunk[0] == kBreak;
    const float chunkWidth = font->GetTextWidth(chunk, true);
    const float lineWidth = font->GetTextWidth(line, true);
    bool again = false;
    // With a width of 100 and a line of 70, a chunk of 40 closes the line and is tried again on an
    // empty one. A chunk of 120 fits nowhere and is added to the current line, so the retry cannot
    // repeat for ever.
    if (isBreak || (lineWidth + chunkWidth > width && chunkWidth < width)) {
      lines.push_back(std::move(line));
      line.clear();
      // The chunk starts the new line; an over-wide one stays where it was.
      again = !isBreak && chunks.size() > 1;
    } else {
      line += chunk;
      line += u' ';
    }
    if (again) continue;
    // Runs after a break too, so a text ending in "@" gets an empty last line.
    if (i + 1 == chunks.size()) lines.push_back(line);
    ++i;
  }
  font->scale = scale;
  return lines;
}

void CRichText::Relayout() {
  m_Lines = Layout();
  BuildEffectLines(m_Lines);
}

void CRichText::SetText(std::u16string_view text) {
  CEditField::SetText(text);
  Relayout();
}

void CRichText::SetTextA(const char* text) {
  CText::SetTextA(text);
  Relayout();
}

void CRichText::SetVisible(bool visible) {
  CText::SetVisible(visible);
  Relayout();
}

int CRichText::Visible(const engBitmapFont& font) const {
  // Only whole lines count: a height of 100 and a font height of 30 give 3.
  const int fit = font.height > 0.0f ? int(float(GetTextRect().height) / font.height) : 0;
  return std::min(int(m_Lines.size()), fit);
}

void CRichText::Scroll(int delta) {
  const engBitmapFont* font = LayoutFont();
  if (!font) return;
  const int count = int(m_Lines.size());
  const int first = m_FirstLine + delta;
  // A step that would leave the range is refused whole, not shortened: of 10 lines with 4 visible,
  // it may end at 0 to 6.
  if (first >= 0 && first + Visible(*font) <= count) m_FirstLine = first;
}

float CRichText::GetTextHeight() const {
  const engBitmapFont* font = LayoutFont();
  return font ? font->height * float(m_Lines.size()) : 0.0f;
}

bool CRichText::SetIconFromObject(const std::string& name) {
  m_Icon = GuiGameContext().LocationSprite(name);
  return m_Icon != nullptr;
}

void CRichText::Update(float dt) {
  CEditField::Update(dt);
  Scroll(-g_Engine->Input_GetMouseWheel());
}

void CRichText::Render() {
  m_Lines = Layout();
  CAnimObject::Render();
  if (m_Icon) {
    m_Icon->SetColor((uint32_t(GetAlpha()) << 24) | (m_Colour & 0x00FFFFFFu));
    m_Icon->Render(
        m_Pos.x + float(m_Rect.width - m_Rect.left) * 0.5f - m_Icon->width * 0.5f + m_TextShift.x,
        m_Pos.y + m_TextShift.y);
    return;
  }
  const engBitmapFont* font = LayoutFont();
  if (!font) return;
  // A text shortened while scrolled keeps its first line; only lines that
  // exist are drawn.
  TypeOnFromFirstDrawnLine();
  const int count = int(m_Lines.size());
  const int end = std::min(m_FirstLine + Visible(*font), count);
  for (int i = m_FirstLine; i < end; ++i) DrawLineAt(m_Lines[size_t(i)], i - m_FirstLine, i);
}

void CRichText::TypeOnFromFirstDrawnLine() {
  if (!m_EffectRunning || m_FirstLine <= 0) return;
  const size_t first = size_t(m_FirstLine);
  if (first >= m_EffectLines.size() || m_EffectLines[first].active) return;
  bool started = false;
  for (size_t i = 0; i < first; ++i) started = started || m_EffectLines[i].active;
  if (!started) return;
  for (size_t i = 0; i < first; ++i) {
    m_EffectLines[i].active = true;
    m_EffectLines[i].shown = m_EffectLines[i].Length();
  }
  m_EffectLines[first].active = true;
  m_ParticlePos = {-1000.0f, -1000.0f};  // parked: jumps to the first character drawn
}

void CRichText::CopyFrom(const CRichText& other) {
  CEditField::CopyFrom(other);
  m_Lines = other.m_Lines;
  m_FirstLine = other.m_FirstLine;
  // Both texts then point to the same sprite.
  m_Icon = other.m_Icon;
}

std::unique_ptr<CRichText> CRichText::CloneRichText() const {
  auto copy = std::make_unique<CRichText>();
  copy->CopyFrom(*this);
  return copy;
}

void CRichText::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  if (!out) {
    out = CloneRichText();
    out->SetName(name ? name : "");
  }
  CEditField::Clone(name, out);
}
