/*
 * Serves particle effects by name from a table read out of an XML list. Create looks the name up,
 * loads the effect file into a stopped prototype the first time, and returns a duplicate whose id
 * the other calls take. Most calls pass straight to the layer, which holds the emitters, while the
 * manager adds name lookup, unit conversion and observer calls. Emitters given to Retire belong to
 * the manager from then on, and UpdateAll deletes them when they have run out. Init has to come
 * before effects are created, since it gives the layer its device.
 */
#include "media/ParticleManager.h"

#include <tinyxml.h>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "engine/ServiceTrace.h"
#include "engine/ViewTransform.h"
#include "xml/ScalarText.h"

CParticleManager g_ParticleManager;

namespace {

// The element's text as an int; the value stays when there is no element
// or its text is no number.
void ReadInt(const TiXmlElement& parent, const char* name, int& value) {
  if (const TiXmlElement* element = parent.FirstChildElement(name))
    StringToValue(element->GetText(), &value);
}

}  // namespace

void CParticleManager::Init() {
  TraceService("particles", EServiceCall::Created);
  (void)LoadList(kParticleListFile);
  // A device left from an earlier Init is kept; only Shutdown drops it, after which the next Init
  // takes the current engine and screen size.
  if (!m_Device)
    m_Device = std::make_unique<MP_Device_WRAP>(g_ScreenWidth, g_ScreenHeight, g_Engine);
  fxSettings settings;
  settings.interpolation = true;
  settings.loopMode = 1;
  settings.atlasWidth = 1024;
  settings.atlasHeight = 1024;
  settings.atlasFrameStep = 1;
  settings.imageScale = 1.0f;
  settings.imageScaleStep = 0.1f;
  m_Layer.Init(m_Device.get(), settings);
}

void CParticleManager::Shutdown() {
  TraceService("particles", EServiceCall::Released);
  // The layer was given a bare pointer to the device, so it is cleared while the device still
  // exists.
  m_Layer.Clear();
  m_Prototypes.clear();
  m_Retired.clear();
  m_Device.reset();
}

bool CParticleManager::LoadList(const char* path) {
  // Emptied before reading, so a list that fails to load leaves no effects rather than the earlier
  // ones.
  m_Effects.clear();
  const std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, m_Files);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, "magic_particles");
  if (!root) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Particle list %s refused: no root magic_particles", path);
    return false;
  }
  const TiXmlElement* array = root->FirstChildElement("array");
  for (const TiXmlElement* particle = array ? array->FirstChildElement("particle") : nullptr;
       particle; particle = particle->NextSiblingElement("particle")) {
    const TiXmlElement* name = particle->FirstChildElement("name");
    const TiXmlElement* dir = particle->FirstChildElement("dir");
    // An entry without a name or a path is skipped and the rest of the list still loads.
    if (!name || !dir || !name->GetText() || !dir->GetText()) continue;
    TMagicEffectEntry entry;
    entry.path = dir->GetText();
    // These values stand when the elements are absent: the effect loops and is not hidden.
    int loop = 1, hide = 0;
    ReadInt(*particle, "loop", loop);
    ReadInt(*particle, "need_level", entry.need_level);
    ReadInt(*particle, "hide_on_active_hint", hide);
    entry.loop = loop != 0;
    entry.hide_on_active_hint = hide != 0;
    // A name listed twice keeps its last entry.
    m_Effects[name->GetText()] = std::move(entry);
  }
  return true;
}

const TMagicEffectEntry* CParticleManager::FindEffect(const char* name) const {
  if (!name || !*name) return nullptr;
  const auto it = m_Effects.find(name);
  if (it == m_Effects.end()) return nullptr;
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    if (it->second.need_level < profile->options.difficulty) return nullptr;
  return &it->second;
}

int CParticleManager::Create(const char* name) {
  // The lookup runs on each call, so a raised difficulty also hides an effect whose prototype is
  // already loaded.
  const TMagicEffectEntry* entry = FindEffect(name);
  if (!entry) return FX_NO_EMITTER;
  int prototype = FX_NO_EMITTER;
  if (const auto it = m_Prototypes.find(name); it != m_Prototypes.end()) {
    prototype = it->second;
  } else {
    prototype = LoadEffectFile(*entry);
    // A failed load is not remembered, so the next call for this name reads the file again.
    if (prototype == FX_NO_EMITTER) return FX_NO_EMITTER;
    m_Prototypes[name] = prototype;
  }
  const int id = m_Layer.Duplicate(prototype);
  if (observer && id != FX_NO_EMITTER) observer("create", id, name);
  return id;
}

void CParticleManager::Preload(const std::string& name) {
  const auto it = m_Effects.find(name);
  // An unlisted name is ignored, and a loaded prototype is kept because duplicates are made from
  // it.
  if (it == m_Effects.end() || m_Prototypes.count(name)) return;
  const int prototype = LoadEffectFile(it->second);
  if (prototype != FX_NO_EMITTER) m_Prototypes[name] = prototype;
}

int CParticleManager::LoadEffectFile(const TMagicEffectEntry& entry) {
  uint32_t size = 0;
  void* data = m_Files.read(entry.path.c_str(), &size);
  if (!data) return FX_NO_EMITTER;
  const int file = m_Layer.LoadFile(data, size);
  if (file == FX_LOAD_FAILED) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Particle effect %s refused: %s", entry.path.c_str(),
                                  m_Layer.LastError().c_str());
  } else if (!m_Layer.RefreshAtlases() && g_Engine) {
    // Not a refusal: the next refresh places the image again.
    g_Engine->System_Log("Particle effect %s: an image could not be placed or loaded",
                         entry.path.c_str());
  }
  // Reached on success and on refusal alike: the layer closes its files first, then the buffer
  // they were loaded from is freed.
  m_Layer.CloseFiles();
  m_Files.free(data);
  if (file == FX_LOAD_FAILED) return FX_NO_EMITTER;
  // When a file brings in several emitters, only the last one becomes the prototype.
  const int prototype = m_Layer.LastLoadedEmitter();
  if (prototype == FX_NO_EMITTER) return FX_NO_EMITTER;
  m_Layer.SetState(prototype, FX_STOPPED);
  m_Layer.SetLoop(prototype, entry.loop);
  return prototype;
}

void CParticleManager::Start(int id) {
  if (observer && m_Layer.Exists(id)) observer("start", id, nullptr);
  m_Layer.SetState(id, FX_PLAYING);
}

void CParticleManager::Stop(int id, bool immediate) {
  // This early return also keeps the observer from hearing of a stop that changes nothing.
  if (m_Layer.GetState(id) == FX_STOPPED) return;
  if (observer) observer("stop", id, nullptr);
  m_Layer.SetState(id, immediate ? FX_STOPPED : FX_INTERRUPTED);
}

bool CParticleManager::IsAlive(int id) {
  const int state = m_Layer.GetState(id);
  return state == FX_PLAYING || state == FX_INTERRUPTED;
}

void CParticleManager::SetPosition(int id, const engVector* position, bool moveParticles) {
  if (position) m_Layer.Move(id, position->x, position->y, moveParticles);
}

void CParticleManager::GetPosition(int id, engVector& out) {
  float x = 0, y = 0;
  if (m_Layer.GetPosition(id, x, y)) out = engVector(x, y);
}

void CParticleManager::SetDirection(int id, float degrees) { m_Layer.SetDirection(id, degrees); }

void CParticleManager::SetScale(int id, float scale) { m_Layer.SetScale(id, scale); }

void CParticleManager::SetLoopMode(int id, bool loop) { m_Layer.SetLoop(id, loop); }

// The layer counts in milliseconds: a dt of 0.016 seconds becomes 16.
void CParticleManager::UpdateEmitter(float dt, int id) { m_Layer.Update(id, dt * 1000.0f); }

void CParticleManager::Render(int id, const int* alphaLimit, bool toScreen) {
  float x = 0, y = 0;
  if (!m_Layer.GetPosition(id, x, y)) return;
  TraceService("particles", EServiceCall::Drawn);
  float dx = 0, dy = 0;
  if (toScreen) {
    const engVector screen = g_ViewTransform.ToScreen(engVector(x, y));
    // The layer draws at the emitter's own position plus an offset, so the mapped point is turned
    // into a difference: an emitter at x 100 shown at 40 gets dx -60.
    dx = screen.x - x;
    dy = screen.y - y;
  }
  m_Layer.Render(id, alphaLimit, dx, dy);
}

void CParticleManager::Delete(int& id) {
  // The observer is told before the deletion, while the id still names an emitter.
  if (observer && m_Layer.Exists(id)) observer("delete", id, nullptr);
  m_Layer.Delete(id);
  id = FX_NO_EMITTER;
}

void CParticleManager::Retire(int id, int group) {
  // A stopped emitter must not be set to interrupted, since that state counts as alive.
  if (m_Layer.Exists(id) && m_Layer.GetState(id) != FX_STOPPED)
    m_Layer.SetState(id, FX_INTERRUPTED);
  m_Retired[group].push_back(id);
}

void CParticleManager::UpdateAll(float dt) {
  TraceService("particles", EServiceCall::Updated);
  for (auto& [group, ids] : m_Retired) {
    for (size_t i = 0; i < ids.size();) {
      m_Layer.Update(ids[i], dt * 1000.0f);
      if (!m_Layer.Exists(ids[i]) || !IsAlive(ids[i])) {
        // Delete writes -1 into this slot, which the next line then removes. The index stays put
        // after an erase because the following id slides into its place.
        Delete(ids[i]);
        ids.erase(ids.begin() + std::ptrdiff_t(i));
      } else {
        ++i;
      }
    }
  }
}

void CParticleManager::RenderGroup(int group) {
  static const int kFullAlpha = 255;
  // Indexing creates an empty group when there is none, so drawing an unknown group draws nothing
  // but leaves an entry behind.
  for (int id : m_Retired[group]) Render(id, &kFullAlpha, true);
}
