// The push button: one picture state per button state, a hit test by the
// picture's alpha, a mask, a circle or a box, hover and press sounds, and the
// click protocol (GE_HOVER, GE_ACTIVATE) through which owners learn of clicks.
// A latching button is pressed by a release and stays pressed.
#pragma once

#include <memory>
#include <string>

#include "gui/BaseGui.h"

class engQuadSprite;

enum EButtonState { BS_NORMAL = 0, BS_HOVER = 1, BS_PRESSED = 2, BS_DISABLED = 4 };

class CButton : public CBaseGui {
 public:
  // Hit by the mask (when it has one) at the point.
  bool Contains(float x, float y) const override;
  // Also shows the "cursor" property's cursor while the mouse is over it.
  void Render() override;
  // Polls the mouse and steps the button's state machine.
  void Update(float dt) override;
  // Reads "subtype", "subsubtype", "client_width", "client_height",
  // "standart", "special", "mask_sprite", "first_frame_test", "over_sound"
  // and "press_sound". Always succeeds.
  bool Init() override;
  // Normal when enabled, disabled when not; an enabled button that stays
  // enabled keeps its state.
  void SetEnabled(bool enabled) override;
  bool IsGuiAnimVisible() const override;
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;

  // A plain button copied from this one (also for a check box).
  virtual std::unique_ptr<CButton> CloneButton() const;
  virtual void OnClickHook(bool /*clicked*/) {}
  // The completed click: back to hover (a plain button plays "button_click"
  // without a press sound), GE_ACTIVATE, the name among the clicked buttons.
  virtual void OnClick();

  // The state and the picture state of that index.
  void SetButtonState(int state);
  int GetButtonState() const { return m_ButtonState; }
  // The state alone: the picture shown stays as it is.
  void WriteButtonState(int state) { m_ButtonState = state; }
  // The picture (or mask) under "standart", "special" and the layer, else
  // the circle or box.
  bool HitTestAt(float x, float y, bool useMask) const;
  void CopyFrom(const CButton& other);

  bool IsLatching() const { return m_Latching != 0; }
  bool IsArmed() const { return m_Armed; }
  bool IsInteractive() const { return m_Interactive; }
  void SetInteractive(bool interactive) { m_Interactive = interactive; }
  int GetHitShape() const { return m_HitShape; }

 protected:
  // A latching button pressed by a release.
  virtual void LatchPress() { SetButtonState(BS_PRESSED); }

  int m_ButtonState = BS_NORMAL;
  int m_HitShape = 1;  // 1 circle, 0 box
  int m_Latching = 0;
  bool m_Standart = false;
  bool m_Special = false;
  bool m_FirstFrameTest = false;
  std::string m_OverSound;
  std::string m_PressSound;
  bool m_Interactive = true;
  engQuadSprite* m_MaskSprite = nullptr;  // the resource set's
  bool m_Armed = false;
  int m_ClientWidth = 0;
  int m_ClientHeight = 0;
};
