// The horizontal slider (volume settings): a bar whose picture shows up to
// the thumb, a thumb that is a child button, and a percent 0..100 changed by
// a click on the bar or a drag of the thumb; each change posts
// GE_VALUE_CHANGED.
#pragma once

#include <memory>

#include "engine/Vector.h"
#include "gui/BaseGui.h"

class CButton;

class CStatusCheck : public CBaseGui {
 public:
  // Reads "cur_pos_per", "act_but_id" and "width_edge", then places the
  // thumb. Always succeeds.
  bool Init() override;
  void Update(float dt) override;
  // The bar cut to the thumb plus "width_edge", then the children.
  void Render() override;
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;

  std::unique_ptr<CStatusCheck> CloneStatusCheck() const;
  void CopyFrom(const CStatusCheck& other);
  // The percent, kept within 0..100, and the thumb at its place; no event.
  void SetPercent(int percent);
  int GetPercent() const { return m_Percent; }
  bool IsDragging() const { return m_Dragging != 0; }
  // The child button of "act_but_id"; null when none.
  CButton* GetThumb() const;

 private:
  void PlaceThumb(CButton& thumb, float x);
  // The percent of a thumb position; false (value unchanged) on a bar
  // without width.
  bool PercentAt(float x, int* percent) const;
  void ChangePercent(int percent);

  int m_Percent = 0;
  int m_ThumbId = 0;
  engVector m_Grab;
  int m_Dragging = 0;
  bool m_ThumbWasPressed = false;
  bool m_PreviousHeld = false;
  int m_EdgeWidth = 0;
};
