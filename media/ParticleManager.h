// Particle effects by name: the list of effects in
// "Data/Scripts/Particles/magic.xml", one prototype emitter loaded per effect
// and a duplicate of it handed to each caller as an int id (-1: none), the
// calls on those emitters, and retired emitters that are left to die out.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "media/ParticleDeviceWrap.h"
#include "platform/particles/ParticleSystem.h"
#include "xml/DescriptionFile.h"

inline constexpr const char* kParticleListFile = "Data/Scripts/Particles/magic.xml";

// One listed effect.
struct TMagicEffectEntry {
  std::string path;  // the effect file ("dir")
  bool loop = true;
  int need_level = 2;  // the highest difficulty that shows it
  bool hide_on_active_hint = false;
};

class CParticleManager {
 public:
  CParticleManager() = default;
  CParticleManager(const CParticleManager&) = delete;
  CParticleManager& operator=(const CParticleManager&) = delete;

  // Reads the effect list, makes the device adapter with g_ScreenWidth,
  // g_ScreenHeight and g_Engine, and sets the layer up: interpolation on,
  // loop mode 1, atlases of 1024 x 1024 with frame step 1, images packed
  // at scale 1.0 stepping down by 0.1.
  void Init();
  // Gives back everything the manager holds of the engine (emitters,
  // prototypes, retired groups, atlases and the device adapter), so that
  // engine can be released; Init starts again on the engine of its time.
  void Shutdown();
  // Empties the effect table and fills it from the list file (disk first,
  // then the virtual file system). False when the file cannot be read or
  // its root is not "magic_particles".
  [[nodiscard]] bool LoadList(const char* path);
  // The listed entry, or null for a null, empty or unlisted name, or when
  // the current profile's difficulty is above the entry's need_level.
  const TMagicEffectEntry* FindEffect(const char* name) const;
  // A new stopped emitter of the effect, or -1. The effect file is read on
  // the first call for its name only.
  int Create(const char* name);
  // Loads a listed effect's prototype now, whatever the difficulty.
  void Preload(const std::string& name);
  // Reads the effect file (virtual file system only) and answers the
  // emitter the layer loaded last, stopped and looping as the entry says;
  // -1 when the file is missing or refused (a refusal is logged).
  int LoadEffectFile(const TMagicEffectEntry& entry);

  void Start(int id);
  // Nothing for a stopped emitter; otherwise immediate stops it with every
  // particle, else it is interrupted and its particles run out.
  void Stop(int id, bool immediate);
  // Playing or interrupted.
  bool IsAlive(int id);
  // With moveParticles the particles go along; without, the emitter moves
  // with a tail. Nothing for a null position.
  void SetPosition(int id, const engVector* position, bool moveParticles);
  // out is untouched when there is no emitter.
  void GetPosition(int id, engVector& out);
  void SetDirection(int id, float degrees);
  void SetScale(int id, float scale);
  void SetLoopMode(int id, bool loop);
  // Advances the emitter by dt seconds.
  void UpdateEmitter(float dt, int id);
  // Draws with the alpha limit (null: none); toScreen draws at the position
  // g_ViewTransform maps the emitter to, leaving the emitter where it is.
  void Render(int id, const int* alphaLimit, bool toScreen);
  // Deletes the emitter; id becomes -1 whatever it was.
  void Delete(int& id);

  // Leaves the emitter to die out in the group: interrupted unless stopped
  // already, then kept, updated and deleted by UpdateAll.
  void Retire(int id, int group);
  // Updates every retired emitter, groups in ascending order, and deletes
  // those that are gone or stopped.
  void UpdateAll(float dt);
  // Draws the group's emitters at alpha limit 255, mapped to the screen.
  void RenderGroup(int group);
  const std::map<int, std::vector<int>>& RetiredGroups() const { return m_Retired; }

  // Told of each emitter made ("create", with the effect's name), started,
  // stopped and deleted; tests record through it.
  std::function<void(const char* call, int id, const char* effect)> observer;

  // The reader of list and effect files; tests put their own here.
  void SetFileReader(const VfsFileReader& reader) { m_Files = reader; }
  // The particle layer's system that holds the emitters.
  fxSystem& Layer() { return m_Layer; }

 private:
  std::map<std::string, int> m_Prototypes;
  std::map<std::string, TMagicEffectEntry> m_Effects;
  std::unique_ptr<MP_Device_WRAP> m_Device;
  std::map<int, std::vector<int>> m_Retired;
  fxSystem m_Layer;
  VfsFileReader m_Files = kModuleVfs;
};

extern CParticleManager g_ParticleManager;
