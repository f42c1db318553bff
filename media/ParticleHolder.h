// The owner of the particle resource set "data/Scripts/Particles/main.res"
// (engine particle systems) and of the deletion of such systems.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/ResourceSet.h"
#include "engine/SpriteParticles.h"

inline constexpr const char* kParticleResourceScript = "data/Scripts/Particles/main.res";

class CParticleHolder {
 public:
  // Opens the resource set once; later calls do nothing.
  void Load();
  // Closes the resource set and destroys every held system.
  void Release();
  void DeleteAll();
  // Nothing for a null pointer or system. A held system only leaves the
  // registry (the caller owns it then); any other is destroyed and the
  // pointer set to null.
  void Delete(engSpriteParticles** system);

  engResourceSet* Resources() const { return m_Resources.get(); }

 private:
  std::unique_ptr<engResourceSet> m_Resources;
  std::map<std::string, std::unique_ptr<engSpriteParticles>> m_Registry;
};

extern CParticleHolder g_ParticleHolder;
