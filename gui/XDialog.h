// The base of every dialog: a control whose children are its buttons, texts
// and pictures, shown and hidden through the modal dialog list, with a grow
// or fade-in appear effect, particles that accompany the appearance, ok and
// cancel children (also reached by Enter), sounds and close events. A dialog
// loaded visible and enabled is pinned and listed at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "gui/BaseGui.h"
#include "gui/MediaHolders.h"

class CGuiContainer;
struct TRECT;

enum EDialogState { DS_PINNED = 0, DS_IDLE = 1, DS_GROW = 2, DS_SETTLE = 3 };

class CXDialog : public CBaseGui {
 public:
  CXDialog() = default;
  // Leaves no subscription of its own behind; the emitters go with it.
  ~CXDialog() override;

  // Reads "ok_id", "cancel_id", "effect_active", "effect_active_only_alpha",
  // "particle", "density_particle", "particle_delta_x" and "particle_delta_y".
  bool Init() override;
  void Update(float dt) override;
  // Drawn scaled about its centre, then its emitters over the background.
  void Render() override;
  // Enter closes through the ok child, else the cancel child, while the
  // dialog has the focus and that child is enabled and visible.
  void OnChar(int character) override;
  // A plain CXDialog (made when out is empty) with emitters of its own.
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;

  // Hides the dialog, posts GE_DIALOG_OK or GE_DIALOG_CANCEL and plays the
  // closing sound. Nothing when it is neither visible nor enabled.
  virtual void Close(bool ok);
  // Shows it with its appear effect; nothing unless idle, or while the
  // sub-sub-location dialog is the only one open.
  virtual void Show();
  // A modeless dialog is shown and hidden like any other but never listed.
  virtual bool IsModeless() const { return false; }
  // Half-open test against the background child's rectangle.
  virtual bool HitTest(const engVector& point) const;
  virtual bool PlaysAppearSound() const { return true; }
  // The first background child's rectangle; out unchanged without one.
  virtual void GetRect(TRECT* out) const;
  using CAnimObject::GetRect;

  // Every field; emitters of its own of the same effect and number.
  void CopyFrom(const CXDialog& other);
  // Every visible control of the container (and of theirs) hidden and shown
  // again, so that each restarts what showing starts.
  static void ReshowChildren(CGuiContainer* container);
  // Event callbacks: close the context dialog with ok or cancel.
  static void CloseOk(void* sender, void* context);
  static void CloseCancel(void* sender, void* context);

  // This dialog has the focus.
  bool IsActiveDialog() const;
  EDialogState GetDialogState() const { return m_DialogState; }
  void SetDialogState(EDialogState state) { m_DialogState = state; }
  int GetOkId() const { return m_OkId; }
  int GetCancelId() const { return m_CancelId; }
  bool IsEffectActive() const { return m_EffectActive; }
  bool IsEffectAlphaOnly() const { return m_EffectAlphaOnly; }
  float GetScalePercent() const { return m_ScalePercent; }
  float GetDialogAlpha() const { return m_DialogAlpha; }
  float GetParticleTime() const { return m_ParticleTime; }
  std::vector<int> GetEmitterIds() const;

 protected:
  // Dialogs that grow from another size than the effect's own start.
  void SetScalePercent(float percent) { m_ScalePercent = percent; }
  // Draws the named child offset by the dialog's place, for dialogs that
  // draw some children themselves (under pictures of their own).
  void RenderChild(const char* name);

  EDialogState m_DialogState = DS_IDLE;

 private:
  // Its ok and cancel children (by "ok_id", "cancel_id") close it.
  void SubscribeOkCancel();
  void CreateEmitters();

  int m_OkId = -1;
  int m_CancelId = -1;
  bool m_EffectActive = false;
  bool m_EffectAlphaOnly = false;
  float m_ScalePercent = 100.0f;
  float m_DialogAlpha = 255.0f;
  std::vector<CEmitterHolder> m_Emitters;
  std::string m_ParticleName;
  int m_ParticleDensity = 1;
  engVector m_ParticleOrigin;
  float m_ParticleAlpha = 0.0f;
  float m_ParticleTimer = 0.0f;
  float m_ParticleTime = 0.0f;
  engVector m_ParticleOffset;
};

// The top modal dialog while it is the only one open and is named
// "subsublocation_dlg"; else null.
CXDialog* GetOpenSubSubLocationDialog();
