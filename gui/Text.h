// The label control: one line of wide text drawn with a bitmap font of the
// main resources, aligned inside the rectangle less four shifts, and
// optionally typed out character by character with a particle emitter
// gliding along (the typing effect). Base of the edit field and rich text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector.h"
#include "gui/BaseGui.h"
#include "gui/MediaHolders.h"

class engBitmapFont;

// One line of the typing effect.
struct TTextEffectLine {
  bool active = false;
  int shown = 0;       // characters already shown
  float alpha = 0.0f;  // of the character being typed
  std::string narrow;
  std::u16string wide;
  bool fromNarrow = false;

  int Length() const { return int(fromNarrow ? narrow.size() : wide.size()); }
};

class CText : public CBaseGui {
 public:
  CText() = default;
  ~CText() override = default;

  // Fails when "font_name" names no font of the main resources.
  bool Init() override;
  void Update(float dt) override;
  void Render() override;
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;
  // Restarts the typing effect, whatever the value.
  void SetVisible(bool visible) override;

  virtual void SetText(std::u16string_view text);
  // Sets the narrow copy only; the drawn text stays.
  virtual void SetTextA(const char* text);
  virtual void BuildEffectLinesA(const std::vector<std::string>& texts);
  virtual void BuildEffectLines(const std::vector<std::u16string>& texts);

  // Draws one line of text at the given row of the rectangle; the row's
  // effect line types it while the effect runs.
  void DrawLine(std::u16string_view text, int row) { DrawLineAt(text, row, row); }
  // The same, typed by the given effect line (a scrolled text's row differs
  // from its line).
  void DrawLineAt(std::u16string_view text, int row, int effectLine);
  // The rectangle less the shifts.
  TGuiRect GetTextRect() const;
  engBitmapFont* GetFont() const;
  // The fonts of the file, whatever the override and the font in use.
  engBitmapFont* GetFirstFont() const { return m_Font; }
  engBitmapFont* GetSecondFont() const { return m_SecondFont; }
  const std::u16string& GetText() const { return m_Text; }
  const std::string& GetTextA() const { return m_NarrowText; }
  // Unchanged when the main resources have no such font.
  void SetFont(const char* name);
  void SetFontOverride(engBitmapFont* font) { m_FontOverride = font; }
  void SetColor(uint32_t argb) { m_Colour = argb; }
  uint32_t GetColor() const { return m_Colour; }
  void SetUseFirstFont(bool first) { m_UseFirstFont = first; }
  void SetDrawOffset(float x, float y) { m_DrawOffset = {x, y}; }
  int GetAlign() const { return m_Align; }
  void SetAlign(int align) { m_Align = align; }
  int GetLineSpacing() const { return m_LineSpacing; }
  bool IsEffectRunning() const { return m_EffectRunning; }
  int GetEffectEmitter() const { return m_Emitter.Get(); }
  const std::vector<TTextEffectLine>& GetEffectLines() const { return m_EffectLines; }

  std::unique_ptr<CText> CloneText() const;
  // Copies every member; the emitter is one of the copy's own, made from the
  // effect name.
  void CopyFrom(const CText& other);

 protected:
  engBitmapFont* m_FontOverride = nullptr;
  engBitmapFont* m_Font = nullptr;
  engBitmapFont* m_SecondFont = nullptr;
  std::string m_NarrowText;
  std::u16string m_Text;
  int m_Align = 0;  // 0 left, 1 right, 2 centre
  uint32_t m_Colour = 0xFFFFFFFFu;
  bool m_UseFirstFont = true;
  engVector m_DrawOffset;
  engVector m_TextShift;  // "text_dx", "text_dy"
  int m_ShiftLeft = 0, m_ShiftTop = 0, m_ShiftRight = 0, m_ShiftBottom = 0;
  int m_LineSpacing = 0;
  bool m_EffectEnabled = false;
  bool m_EffectRunning = false;
  engVector m_ParticlePos{-1000.0f, -1000.0f};
  float m_EffectSpeed = 0.0f;
  std::string m_EffectName;
  CEmitterHolder m_Emitter;
  engVector m_ParticleOffset;
  bool m_MoveParticles = true;
  float m_StartDelay = 0.0f;
  float m_DelayTimer = 0.0f;
  std::vector<TTextEffectLine> m_EffectLines;

 protected:
  // The text's own steps of an update: the emitter and the start delay.
  void UpdateEffect(float dt);

 private:
  void RestartEffect();
  // The typing of one row; false when nothing of it is drawn.
  void TypeLine(engBitmapFont& font, float x, float y, std::u16string_view text, int index);
};
