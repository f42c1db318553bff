// The hover tool tip: a modeless dialog with a title, a wrapped description
// and a frame of a top, a middle stretched to the description and a bottom;
// it keeps the whole frame on the logical screen and is never hit.
#pragma once

#include <memory>
#include <string_view>

#include "gui/XDialog.h"

class CRichText;
class CText;

class CToolTip : public CXDialog {
 public:
  CToolTip() = default;

  // Finds the children "up", "middle", "down", "spt_desc", "title_text" and
  // "desc_text"; always succeeds.
  bool Init() override;
  // The dialog, then the frame laid out for the next frame.
  void Render() override;
  // Visible and focused; not on the modal list, no effect, sound or event.
  void Show() override;
  // Hidden; no event, sound or hint.
  void Close(bool ok) override;
  bool IsModeless() const override { return true; }
  // Kept so that the whole frame (top, body, bottom) is on the screen.
  void SetPos(float x, float y) override;
  // Never: a tool tip takes no click and is not found under the mouse.
  bool Contains(float, float) const override { return false; }

  void SetTitle(std::u16string_view title);
  // Wraps the description; the body grows to hold it.
  void SetDescription(std::u16string_view description);
  float GetBodyHeight() const { return m_BodyHeight; }

 private:
  bool HasFrame() const { return m_Up && m_Middle && m_Down; }

  CBaseGui* m_Up = nullptr;
  CBaseGui* m_Middle = nullptr;
  CBaseGui* m_Down = nullptr;
  float m_BodyHeight = 100.0f;
  CBaseGui* m_DescPicture = nullptr;
  CText* m_Title = nullptr;
  CRichText* m_Description = nullptr;
};
