/*
 * Leaves a short-lived particle effect at each click. CreateEmitter makes a template that AddLink
 * duplicates for every new link; Update ages the links and removes the finished ones, and Render
 * draws the rest. Clear deletes the template too, so AddLink does nothing until CreateEmitter
 * succeeds again.
 */
#include "media/ParticleTrail.h"

#include "engine/GeometryMotion.h"
#include "engine/ScreenSize.h"
#include "media/ColourAlpha.h"
#include "media/ParticleManager.h"
#include "xml/GameParams.h"

void CParticleTrail::CreateEmitter() {
  // A template made before would be lost with nothing left to delete it.
  g_ParticleManager.Delete(m_Template);
  if (!g_GameParams.void_click_fx.empty())
    m_Template = g_ParticleManager.Create(g_GameParams.void_click_fx.c_str());
}

void CParticleTrail::AddLink() {
  if (m_Template == -1) return;
  GetMousePos(&m_Click.x, &m_Click.y);
  // Runs before the new link is added, so only the latest link keeps its full alpha.
  for (TTrailLink& link : m_Links) link.fading = true;
  TTrailLink link;
  link.x = m_Click.x;
  link.y = m_Click.y;
  link.emitter = g_ParticleManager.Layer().Duplicate(m_Template);
  g_ParticleManager.Start(link.emitter);
  m_Links.push_back(link);
}

void CParticleTrail::Update(float dt) {
  for (auto it = m_Links.begin(); it != m_Links.end();) {
    if (it->fading) {
      float zero = 0.0f;
      MoveTowards(&it->alpha, &zero, 200.0f);
    }
    // A link ends when its emitter has run out or its fade has reached zero, whichever is first.
    if (!g_ParticleManager.IsAlive(it->emitter) || it->alpha == 0.0f) {
      g_ParticleManager.Layer().Delete(it->emitter);
      it = m_Links.erase(it);
    } else {
      g_ParticleManager.UpdateEmitter(dt, it->emitter);
      ++it;
    }
  }
}

void CParticleTrail::Render() {
  for (const TTrailLink& link : m_Links) {
    const engVector at(link.x, link.y);
    g_ParticleManager.SetPosition(link.emitter, &at, true);
    // Packs the float alpha into a colour and shifts it back out, giving the integer limit Render
    // expects.
    const int limit = static_cast<int>(ColourWithAlpha(0, link.alpha) >> 24);
    g_ParticleManager.Render(link.emitter, &limit, false);
  }
}

void CParticleTrail::Clear() {
  for (const TTrailLink& link : m_Links) g_ParticleManager.Layer().Delete(link.emitter);
  g_ParticleManager.Delete(m_Template);
  m_Links.clear();
  m_Links.shrink_to_fit();
}
