/*
 * Draws the picture by hand, then the emitter over it with the dialog's alpha. An emitter id of -1
 * means none. Show deletes the emitter held, so SetEmitter has to come after Show for its
 * particles to be seen.
 */
#include "dialogs/GlobalObjectFindDialog.h"

#include "media/ParticleManager.h"

CGlobalObjectFindDialog::~CGlobalObjectFindDialog() {
  if (m_Emitter != -1) g_ParticleManager.Delete(m_Emitter);
}

bool CGlobalObjectFindDialog::Init() {
  if (!CXDialog::Init()) return false;
  if (CBaseGui* picture = FindChild("Data_Spt")) picture->SetManualRender(true);
  return true;
}

void CGlobalObjectFindDialog::SetEmitter(int emitter, float life) {
  // Handing over the id already held keeps that emitter and just restarts its life.
  if (m_Emitter != -1 && m_Emitter != emitter) g_ParticleManager.Delete(m_Emitter);
  m_Emitter = emitter;
  m_Life = life;
}

void CGlobalObjectFindDialog::Show() {
  CXDialog::Show();
  if (m_Emitter != -1) g_ParticleManager.Delete(m_Emitter);
}

void CGlobalObjectFindDialog::Update(float dt) {
  CXDialog::Update(dt);
  if (m_Emitter == -1) return;
  g_ParticleManager.UpdateEmitter(dt, m_Emitter);
  m_Life -= dt;
  // A stopped emitter is still updated and drawn until IsAlive turns false, and only then deleted.
  if (m_Life <= 0.0f) g_ParticleManager.Stop(m_Emitter, false);
  if (!g_ParticleManager.IsAlive(m_Emitter)) g_ParticleManager.Delete(m_Emitter);
}

void CGlobalObjectFindDialog::Render() {
  CXDialog::Render();
  if (!IsVisible()) return;
  if (CBaseGui* picture = FindChild("Data_Spt")) {
    // Drawn at the dialog's position plus its own, then put back.
    const engVector own = picture->GetPos();
    picture->PlaceAt({GetPos().x + own.x, GetPos().y + own.y});
    picture->Render();
    picture->PlaceAt(own);
  }
  if (m_Emitter != -1) {
    const int alpha = int(GetDialogAlpha());
    g_ParticleManager.Render(m_Emitter, &alpha, true);
  }
}
