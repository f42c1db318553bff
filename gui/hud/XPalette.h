// The painter's palette of the hidden-object scene: a back picture with the
// brushes and paints the player owns. The mini form only shows them; in the
// big form, while a painting game runs, the player takes a brush, dips it in
// a paint and paints with it. Newly owned brushes and paints flash in.
#pragma once

#include <string>

#include "engine/Vector.h"
#include "gui/BackGround.h"
#include "xml/PaletteDesc.h"

enum EPaletteState {
  PS_IDLE = 0,
  PS_BRUSH_TAKEN = 1,
  PS_BRUSH_PAINTED = 2,
  PS_BRUSH_USED = 3,
};

class CXPalette : public CBackGround {
 public:
  // The picture part, then the description named by "palette_xml".
  bool Init() override;
  void Update(float dt) override;
  void Render() override;
  // Over the back picture of the current form, or an owned brush or paint;
  // false without a profile or while its palette is disabled.
  bool Contains(float x, float y) const override;

  // Reads the file from disk, else through the file-system module; a file
  // that cannot be read, or whose root is not "palette_desc", leaves the
  // description empty (logged). The sprites come from the main resources.
  [[nodiscard]] bool LoadDescription(const std::string& path);

  // The selected brush; out := (brush type, paint type) when a paint is
  // selected too. Null when out is null.
  const TPaletteElementXML* GetSelection(int out[2]) const;
  const TPaletteElementXML* FindBrush(int type) const;
  const TPaletteElementXML* FindPaint(int type) const;
  // The owned brush whose picture of the current form is hit at the point;
  // grab := the point less the brush's place (for every owned brush tried).
  const TPaletteElementXML* BrushAt(const engVector& point, engVector& grab) const;
  // The owned paint whose picture overlaps, at alpha 0.2, the selected
  // brush's paint mask placed at the point less the grab offset.
  const TPaletteElementXML* PaintAt(const engVector& point) const;
  bool IsOverBigBack(const engVector& point) const;
  // The cursor of the owned brush under the point becomes the palette's and
  // the current game's cursor; false when no brush with a cursor is hit.
  bool UpdateBrushCursor(const engVector& point);

  int GetState() const { return m_State; }
  bool IsMini() const { return m_Mini; }
  int GetCursor() const { return m_Cursor; }
  const TPaletteElementXML* GetSelectedBrush() const { return m_SelectedBrush; }
  const TPaletteElementXML* GetSelectedPaint() const { return m_SelectedPaint; }
  // The painting game puts the brush back and drops the paint.
  void ClearSelection() { m_SelectedBrush = m_SelectedPaint = nullptr; }
  const engVector& GetGrabOffset() const { return m_GrabOffset; }
  const engVector& GetPaintPoint() const { return m_PaintPoint; }
  const TPaletteDesc& GetDescription() const { return m_Desc; }
  void SetDrawBrush(bool draw) { m_DrawBrush = draw; }
  bool DrawsBrush() const { return m_DrawBrush; }

  // Seconds a newly owned picture waits before it fades in, and its rise in
  // alpha per second (4 a frame at 60 Hz).
  static constexpr float kFlashWait = 2.0f;
  static constexpr float kFlashRise = 240.0f;

 private:
  // One fade-in, counted in frame time.
  struct TFlash {
    float elapsed = 0.0f;
    float alpha = 0.0f;
    // Advances by dt; true once the alpha has passed 250, the flash then
    // starting afresh.
    bool Advance(float dt);
    bool Rising() const { return alpha > 0.0f; }
  };

  void ResolveSprites();
  engVector FormPosition(const TPaletteElementXML& element) const;
  engQuadSprite* FormSprite(const TPaletteElementXML& element) const;
  bool HitsElement(const TPaletteElementXML& element, const engVector& point) const;
  void DrawAt(engQuadSprite* sprite, const engVector& at, int alpha) const;

  engVector m_PaintPoint;
  TPaletteDesc m_Desc;
  bool m_Mini = true;
  int m_State = PS_IDLE;
  const TPaletteElementXML* m_SelectedBrush = nullptr;
  const TPaletteElementXML* m_SelectedPaint = nullptr;
  int m_Cursor = 0;
  bool m_DrawBrush = true;
  engVector m_GrabOffset;
  bool m_ButtonWasDown = false;
  // Brushes, paints and the mini back picture flash each on their own.
  TFlash m_BrushFlash, m_PaintFlash, m_BackFlash;
  int m_ShownPaints = 0, m_ShownBrushes = 0;
};
