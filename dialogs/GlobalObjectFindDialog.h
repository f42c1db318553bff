// The congratulation for a found global object part
// ("find_global_obj_dialog"): it draws its picture "Data_Spt" itself and
// keeps an optional particle emitter for a limited life.
#pragma once

#include "gui/XDialog.h"

class CGlobalObjectFindDialog : public CXDialog {
 public:
  ~CGlobalObjectFindDialog() override;
  // "Data_Spt" is drawn by Render, not among the children.
  bool Init() override;
  // The emitter of an earlier showing goes.
  void Show() override;
  // The emitter runs; at the end of its life it stops, and once it has died
  // out it goes.
  void Update(float dt) override;
  void Render() override;

  // Gives the dialog an emitter (of the particle manager) for life seconds.
  void SetEmitter(int emitter, float life);
  int GetEmitter() const { return m_Emitter; }
  float GetEmitterLife() const { return m_Life; }

 private:
  int m_Emitter = -1;
  float m_Life = 0.0f;
};
