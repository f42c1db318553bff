/*
 * Implements the owners of animations, emitters and particle records. Moving hands over the media
 * and leaves the source empty, so its destructor releases nothing; CopyFrom builds a separate set
 * from the settings instead.
 */
#include "gui/MediaHolders.h"

#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "media/SceneParticles.h"

CAnimInstanceHolder& CAnimInstanceHolder::operator=(CAnimInstanceHolder&& other) noexcept {
  if (this != &other) Reset(std::exchange(other.m_Id, -1));
  return *this;
}

void CAnimInstanceHolder::Reset(int id) {
  // Resetting to the id already held must not release it, or the holder would keep a dead id.
  if (m_Id != -1 && m_Id != id) (void)g_AnimationLibrary.Release(m_Id, true);
  m_Id = id;
}

CEmitterHolder& CEmitterHolder::operator=(CEmitterHolder&& other) noexcept {
  if (this != &other) Reset(std::exchange(other.m_Id, -1));
  return *this;
}

void CEmitterHolder::Reset(int id) {
  if (m_Id != -1 && m_Id != id) g_ParticleManager.Delete(m_Id);
  m_Id = id;
}

CParticleList& CParticleList::operator=(CParticleList&& other) noexcept {
  if (this != &other) {
    // The old emitters must go before their records are overwritten, as the records are what
    // Release works from.
    Release();
    m_Records = std::exchange(other.m_Records, {});
  }
  return *this;
}

void CParticleList::Start() { StartSceneParticles(m_Records); }

void CParticleList::Update(float dt) { UpdateSceneParticles(m_Records, dt); }

void CParticleList::Render() { RenderSceneParticles(m_Records); }

void CParticleList::Release() { ReleaseSceneParticles(m_Records); }

void CParticleList::CopyFrom(const CParticleList& other) {
  // Copying a list onto itself would append to the vector being walked.
  if (this == &other) return;
  Release();
  for (const TMagicParticleDescStruct& source : other.m_Records) {
    // Only settings are carried over, so a new setting must be added here; Start then makes the
    // emitters once the list is complete.
    TMagicParticleDescStruct record;
    record.name = source.name;
    record.position = source.position;
    record.loop = source.loop;
    record.period_time_min_limit = source.period_time_min_limit;
    record.period_time_max_limit = source.period_time_max_limit;
    record.sound = SoundSettingsOf(source.sound);
    m_Records.push_back(std::move(record));
  }
  Start();
}

TSoundDesc SoundSettingsOf(const TSoundDesc& sound) {
  TSoundDesc settings;
  settings.name = sound.name;
  settings.loop = sound.loop;
  settings.period = sound.period;
  settings.period_min = sound.period_min;
  settings.period_max = sound.period_max;
  settings.active = false;
  return settings;
}
