// The multi-line text: wraps its text at the width of the text rectangle,
// breaks lines at "@", shows the lines that fit from a first line the wheel
// scrolls, types them line by line, or shows a picture instead.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/EditField.h"

class engQuadSprite;

class CRichText : public CEditField {
 public:
  CRichText() = default;

  // Fails when the label part fails (no font).
  bool Init() override;
  // The edit field's update, then the wheel scrolls (forward: earlier lines).
  void Update(float dt) override;
  // The control's own picture, then the icon or the visible lines.
  void Render() override;
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;
  void SetVisible(bool visible) override;
  void SetText(std::u16string_view text) override;
  void SetTextA(const char* text) override;

  // The text wrapped into lines, each ending in one space.
  std::vector<std::u16string> Layout() const;
  // Moves the first line by delta when the visible lines stay inside.
  void Scroll(int delta);
  // The font height times the number of lines; 0 without a font.
  float GetTextHeight() const;
  // The icon := the location's sprite of that name; false (no icon) when
  // there is none.
  bool SetIconFromObject(const std::string& name);
  void SetIcon(engQuadSprite* icon) { m_Icon = icon; }
  int GetFirstLine() const { return m_FirstLine; }
  const std::vector<std::u16string>& GetLines() const { return m_Lines; }

  std::unique_ptr<CRichText> CloneRichText() const;
  void CopyFrom(const CRichText& other);

 private:
  // The first font, or the second when chosen; the override is not used.
  engBitmapFont* LayoutFont() const;
  // How many lines fit the text rectangle.
  int Visible(const engBitmapFont& font) const;
  void Relayout();
  // Typing advances only on drawn lines: lines scrolled out above before
  // they were typed count as typed, and the first drawn line types on.
  void TypeOnFromFirstDrawnLine();

  std::vector<std::u16string> m_Lines;
  int m_FirstLine = 0;
  engQuadSprite* m_Icon = nullptr;
};
