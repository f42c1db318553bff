/*
 * Runs one emitter per record through g_ParticleManager, with the emitter's id kept in the record.
 * StartSceneParticles has to come first, since the other functions work on the ids it stores.
 * ReleaseSceneParticles empties the list, so later calls on it do nothing.
 */
#include "media/SceneParticles.h"

#include "media/ParticleManager.h"

void StartSceneParticles(std::vector<TMagicParticleDescStruct>& list) {
  for (TMagicParticleDescStruct& record : list) {
    record.emitter_id = g_ParticleManager.Create(record.name.c_str());
    g_ParticleManager.Start(record.emitter_id);
    g_ParticleManager.SetLoopMode(record.emitter_id, record.loop);
    record.sound.Start();
  }
}

void UpdateSceneParticles(std::vector<TMagicParticleDescStruct>& list, float dt) {
  for (TMagicParticleDescStruct& record : list) {
    g_ParticleManager.UpdateEmitter(dt, record.emitter_id);
    // Asked after the emitter has advanced, so an effect that ends in this step is seen as dead at
    // once.
    if (record.AdvanceRestart(dt, g_ParticleManager.IsAlive(record.emitter_id)))
      g_ParticleManager.Start(record.emitter_id);
  }
}

void RenderSceneParticles(std::vector<TMagicParticleDescStruct>& list) {
  for (TMagicParticleDescStruct& record : list) {
    // Set at every draw, so a changed record position shows in the next frame.
    g_ParticleManager.SetPosition(record.emitter_id, &record.position, true);
    g_ParticleManager.Render(record.emitter_id, nullptr, false);
  }
}

void ReleaseSceneParticles(std::vector<TMagicParticleDescStruct>& list) {
  for (TMagicParticleDescStruct& record : list) {
    g_ParticleManager.Delete(record.emitter_id);
    // A looping sound would otherwise outlive the list with nobody to end it.
    record.sound.Stop(false);
  }
  list.clear();
}
