/*
 * Loads the light descriptions, creates lights from them and steps the flickering ones. Creators
 * own the lights, while the manager lists plain pointers to them; a light's destructor takes it
 * off that list. The lights in turn point into the description map and the resource set, so they
 * must be released before either goes. Each frame's steps report their levels back, and the
 * highest is kept.
 */
#include "media/LightManager.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ServiceTrace.h"

CLightManager g_LightManager;

CLightManager::~CLightManager() {
  // A light that outlives the manager would otherwise call Forget on a destroyed object from its
  // own destructor.
  for (CLight* light : m_Lights) light->m_Manager = nullptr;
}

void CLightManager::Init() {
  TraceService("lights", EServiceCall::Created);
  (void)Load(kLightListFile);
}

bool CLightManager::Load(const char* path) {
  // The lights must drop their pointers before the map is emptied. A refused list therefore leaves
  // no descriptions and dark lights, while the old resource set stays.
  ReleaseLights();
  m_Descriptions.clear();
  const std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, m_Files);
  const TiXmlElement* root = document ? DescriptionRoot(*document, kLightListRoot) : nullptr;
  if (!root) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Light list %s refused: %s", path ? path : "(null)",
                                  document ? "no root LightsManager" : "missing or unreadable");
    return false;
  }
  // Members the list leaves out stay empty.
  TLightManagerDesc list;
  (void)ReadFromElement(*root, &list);
  m_Resources = std::make_unique<engResourceSet>(list.Resources.c_str());
  for (const TLightManagerData& entry : list.Lights) {
    // A fresh description for each file keeps members that one file leaves out from taking the
    // values of the file before.
    TLightDesc description;
    if (LoadLightFile(entry.path.c_str(), description))
      m_Descriptions[entry.name] = description;
    else if (g_Engine)
      g_Engine->System_LogRefusal("Light file %s refused: missing, unreadable or no root Light",
                                  entry.path.c_str());
  }
  return true;
}

bool CLightManager::LoadLightFile(const char* path, TLightDesc& into) {
  const std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, m_Files);
  const TiXmlElement* root = document ? DescriptionRoot(*document, kLightFileRoot) : nullptr;
  if (!root) return false;
  // Reading stops at the first member out of place; the rest keep their values.
  (void)ReadFromElement(*root, &into);
  return true;
}

std::unique_ptr<CLight> CLightManager::Create(const char* name, const engVector* position) {
  if (!name) return nullptr;
  const auto it = m_Descriptions.find(name);
  if (it == m_Descriptions.end()) return nullptr;
  // Without a sprite the light is still made: it draws nothing, but its flicker counts towards the
  // brightest level.
  engQuadSprite* sprite = m_Resources ? m_Resources->GetSprite(it->second.Sprite) : nullptr;
  auto light =
      std::make_unique<CLight>(&it->second, this, sprite, position ? *position : engVector());
  m_Lights.insert(light.get());
  return light;
}

void CLightManager::Destroy(std::unique_ptr<CLight>& light) {
  // The reset runs the light's destructor, which removes it from the list, so no erase is needed
  // here.
  if (light && m_Lights.count(light.get())) light.reset();
}

void CLightManager::UpdateAll(float dt) {
  TraceService("lights", EServiceCall::Updated);
  // Cleared before the steps, the maximum covers this frame alone: levels of 40 and 120 give 120,
  // and the value can drop again next frame.
  m_Brightest = 0.0f;
  for (CLight* light : m_Lights)
    if (light->description && light->description->Ability == 0) light->FlickerStep(dt);
}

void CLightManager::FreeResources() {
  TraceService("lights", EServiceCall::Released);
  ReleaseLights();
  m_Resources.reset();
}

void CLightManager::ReleaseLights() {
  // The lights stay listed and keep their manager, so they can still take themselves off the list
  // when their owners delete them.
  for (CLight* light : m_Lights) {
    light->description = nullptr;
    light->sprite = nullptr;
  }
}
