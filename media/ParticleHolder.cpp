/*
 * Opens the particle resource set on demand and deletes particle systems according to who holds
 * them.
 */
#include "media/ParticleHolder.h"

CParticleHolder g_ParticleHolder;

void CParticleHolder::Load() {
  if (!m_Resources) m_Resources = std::make_unique<engResourceSet>(kParticleResourceScript);
}

void CParticleHolder::Release() {
  m_Resources.reset();
  DeleteAll();
}

void CParticleHolder::DeleteAll() { m_Registry.clear(); }

void CParticleHolder::Delete(engSpriteParticles** system) {
  if (!system || !*system) return;
  for (auto it = m_Registry.begin(); it != m_Registry.end(); ++it) {
    // Release comes before erase, which would otherwise destroy the system; the caller's pointer
    // stays valid on this path.
    if (it->second.get() != *system) continue;
    (void)it->second.release();
    m_Registry.erase(it);
    return;
  }
  delete *system;
  *system = nullptr;
}
