// The hint pop-up "hint_splash": the hint engine lays it out for one step; it
// draws its background, an inner picture and a pointer arrow that swings
// along its own direction, answers point tests with the background's shape,
// and turns the player's hints off when closed with "ch_kill_tutorial"
// checked. Modeless: the scene stays playable under it.
#pragma once

#include <string>
#include <string_view>

#include "engine/Vector.h"
#include "gui/XDialog.h"

class engQuadSprite;

class CHintDialog : public CXDialog {
 public:
  CHintDialog();

  // Keeps the child "text_desc".
  bool Init() override;
  // Grows from nothing; the first two frames after it stay empty.
  void Show() override;
  // Nothing without a current profile; with "ch_kill_tutorial" checked the
  // profile's hints end and GME_HINT_CLOSED is posted.
  void Close(bool ok) override;
  // Children are hit where they are drawn: over the background, which for a
  // global pop-up moves with the camera.
  void Update(float dt) override;
  void Render() override;
  bool IsModeless() const override { return true; }
  // (0, 0, background width, background height); unchanged without one.
  void GetRect(TRECT* out) const override;
  using CXDialog::GetRect;

  // Whether the point lies on an opaque part (alpha 0.5) of the background.
  bool ContainsPoint(float x, float y) const;
  // The dialog's point test is the note's shape.
  bool HitTest(const engVector& point) const override { return ContainsPoint(point.x, point.y); }

  // Layout of a step; each does nothing when the named child is missing.
  void SetCheckPosition(const engVector& position);
  void SetButtonPosition(const char* name, const engVector& position);
  void SetButtonShown(const char* name, bool on);
  void SetText(std::u16string_view text);
  void SetTextPosition(const engVector& position);
  void SetTextWidth(float width);
  void SetTextHeight(float height);
  void SetTextFont(const std::string& font);

  void SetBackground(engQuadSprite* sprite) { m_Background = sprite; }
  // The pop-up stands where its background is drawn.
  void SetBackgroundPosition(const engVector& position);
  void SetPicture(engQuadSprite* sprite) { m_Picture = sprite; }
  void SetPictureOffset(const engVector& offset) { m_PictureOffset = offset; }
  // The arrow at rest at position, turned by rotation (radians), starting
  // forward.
  void SetArrow(engQuadSprite* sprite, const engVector& position, float rotation);
  void SetArrowSwing(float amplitude, float speedCoefficient);
  void SetGlobal(bool global) { m_Global = global; }
  void SetChoice(bool choice) { m_Choice = choice; }
  void SetUpperGui(bool upper) { m_UpperGui = upper; }

  engQuadSprite* GetBackground() const { return m_Background; }
  engQuadSprite* GetPicture() const { return m_Picture; }
  const engVector& GetArrowPosition() const { return m_ArrowPos; }
  bool IsArrowForward() const { return m_ArrowForward; }
  bool IsChoice() const { return m_Choice; }
  bool IsUpperGui() const { return m_UpperGui; }
  bool IsGlobal() const { return m_Global; }

 private:
  CBaseGui* TextControl() const { return m_Text; }
  // How far a global pop-up has moved with the camera; zero otherwise.
  engVector ViewOffset() const;

  bool m_Choice = false;
  bool m_Global = false;
  bool m_UpperGui = false;
  CBaseGui* m_Text = nullptr;  // a child: owned by the child container
  engQuadSprite* m_Background = nullptr;
  engQuadSprite* m_Picture = nullptr;
  engVector m_BackPos;
  engVector m_PictureOffset;
  engQuadSprite* m_Arrow = nullptr;
  engVector m_ArrowRest;
  float m_ArrowRotation = 0.0f;
  bool m_ArrowForward = true;
  engVector m_ArrowPos;
  float m_ArrowAmplitude = 3.0f;
  float m_ArrowSpeed = 0.05f;
  int m_RenderCountdown = 0;
};
