// The plain picture control: reports left clicks inside its picture and on
// its opaque pixels to whoever subscribed, and can be selected, drawing a
// highlight while hovered or selected.
#pragma once

#include "gui/BaseGui.h"

class CBackGround : public CBaseGui {
 public:
  ~CBackGround() override;

  // Also reads "selected" and "select_spt" (from the main resources).
  bool Init() override;
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;
  void Render() override;
  void Update(float dt) override;

  // Whether the point lies on a pixel of the current sprite with alpha of at
  // least half (rectOnly: inside its bounds), relative to the position, or
  // with absolute to the position plus the owners' offsets.
  virtual bool HitTestPixel(float x, float y, bool rectOnly, bool spriteSize, bool absolute);
  // Whether the point lies inside the current sprite's texture rectangle at
  // the position.
  virtual bool HitTestPixelLocal(float x, float y);
  engVector GetAbsolutePos(bool absolute) const;

  bool IsSelectable() const { return m_Selectable; }
  engQuadSprite* GetSelectSprite() const { return m_SelectSprite; }

 protected:
  bool m_Selectable = false;
  engQuadSprite* m_SelectSprite = nullptr;  // of the main resources
};

// The selectable background clicked last; null when none.
extern CBackGround* g_SelectedBackGround;
