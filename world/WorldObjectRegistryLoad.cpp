// The registry's description loading: the location's and the instruments'
// object lists, one description file each, and the global-object list.
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Mutex.h"
#include "engine/ServiceTrace.h"
#include "media/Light.h"
#include "media/LightManager.h"
#include "media/MutexGuard.h"
#include "world/ControllerState.h"
#include "world/LoadProgress.h"
#include "world/WorldObjectRegistry.h"
#include "xml/ObjectList.h"

namespace {

constexpr const char* kInstrumentsResources = "Data/Scripts/Objects/Instruments.res";

// The location's descriptions (0 to 75 percent of them read) are the loading
// bar's part 1 (0 to 60); the global objects' load moves no bar.
void SetLoadProgress(float percent, bool global) {
  if (global) return;
  CMutexGuard guard(*g_GraphicsLock);
  g_LoadProgress[1] = percent * 0.8f;
}

engQuadSprite* SpriteOf(engResourceSet& set, const std::string& name) {
  return name.empty() ? nullptr : set.GetSprite(name);
}

}  // namespace

THidingObjectDesc* CWorldObjectRegistry::AddDescription(const THidingObjectDesc& desc) {
  auto copy = std::make_unique<THidingObjectDesc>(desc);
  THidingObjectDesc* added = copy.get();
  RegisterDescription(std::move(copy), false);
  return added;
}

void CWorldObjectRegistry::RegisterDescription(std::unique_ptr<THidingObjectDesc> desc,
                                               bool global) {
  auto& map = global ? global_descriptions : descriptions_by_name;
  auto& slot = map[desc->name];
  if (slot) {
    // The replaced description leaves the type index with it.
    const auto it = descriptions_by_type.find(slot->type);
    if (!global && it != descriptions_by_type.end()) {
      std::erase(it->second, slot.get());
      if (it->second.empty()) descriptions_by_type.erase(it);
    }
    std::map<std::string, std::unique_ptr<THidingObjectDesc>> replaced;
    replaced[slot->name] = std::move(slot);
    DropDescriptions(replaced);
  }
  slot = std::move(desc);
  if (!global) descriptions_by_type[slot->type].push_back(slot.get());
}

void CWorldObjectRegistry::LoadLocationObjects(const char* objects_xml, const char* objects_res) {
  TraceService("registry", EServiceCall::Created);
  if (!objects_xml || loaded_objects_path == objects_xml) return;
  // The resource set goes only together with the descriptions whose sprites
  // it gave, so a reload of the same path keeps both.
  descriptions_by_type.clear();
  DropDescriptions(descriptions_by_name);
  location_resources = std::make_unique<engResourceSet>(objects_res);
  loaded_objects_path = objects_xml;
  (void)LoadObjectsFile(objects_xml, false);  // a failed list leaves no descriptions
}

void CWorldObjectRegistry::LoadGlobalObjects() {
  global_resources = std::make_unique<engResourceSet>(kInstrumentsResources);
  (void)LoadGlobalObjectList(kGlobalObjectsListFile);  // a missing list leaves none
  if (!LoadObjectsFile(kInstrumentsListFile, true)) Clear();
}

bool CWorldObjectRegistry::LoadObjectsFile(const char* path, bool global) {
  std::vector<std::string> paths;
  if (!path || !ReadObjectList(path, &paths, m_Files)) {
    if (path && g_Engine) g_Engine->System_LogRefusal("Objects list \"%s\" not read", path);
    return false;
  }
  LoadDescriptions(paths, global);
  return !(global ? global_descriptions : descriptions_by_name).empty();
}

void CWorldObjectRegistry::LoadDescriptions(const std::vector<std::string>& paths, bool global) {
  SetLoadProgress(0.0f, global);
  const size_t n = paths.size();
  for (size_t i = 0; i < n; ++i) {
    if (g_SceneLoadCancel) break;
    auto desc = std::make_unique<THidingObjectDesc>();
    if (!LoadDescriptionFile(paths[i].c_str(), desc.get())) continue;
    engResourceSet* set = global ? global_resources.get() : location_resources.get();
    if (!set) continue;
    desc->silhouette_image = SpriteOf(*set, desc->sprite_silhouette);
    desc->left_gui_norm_image = SpriteOf(*set, desc->left_gui_norm_spt);
    desc->left_gui_back_image = SpriteOf(*set, desc->left_gui_back_spt);
    desc->mask_image = SpriteOf(*set, desc->mask_sprite);
    for (TStateHidingObjDesc& state : desc->states) {
      std::unique_ptr<CLight> light =
          state.LightTypeTemplate.empty()
              ? nullptr
              : g_LightManager.Create(state.LightTypeTemplate.c_str(), nullptr);
      if (light && light->description) {
        engQuadSprite* sprite = SpriteOf(*set, state.spritelight);
        light->sprite = sprite ? sprite : state.sprite_image;
      }
      state.light = std::move(light);
      state.drag_image = SpriteOf(*set, state.sprite_drag);
      state.second_image = SpriteOf(*set, state.sprite_second_state);
      state.second_mask_image = SpriteOf(*set, state.mask_sprite_second_state);
    }
    RegisterDescription(std::move(desc), global);
    SetLoadProgress(75.0f * static_cast<float>(i) / static_cast<float>(n), global);
  }
}

bool CWorldObjectRegistry::LoadDescriptionFile(const char* path, THidingObjectDesc* desc) {
  if (!path || !desc) return false;
  return ReadHidingObjectDescFile(path, desc, m_Files);
}

bool CWorldObjectRegistry::LoadGlobalObjectList(const char* path) {
  std::vector<std::string> paths;
  if (!path || !ReadObjectList(path, &paths, m_Files)) return false;
  for (const std::string& file : paths) {
    if (g_SceneLoadCancel) break;
    TGlobalObject object;
    // A file read in part is taken as far as it read, as the record's members
    // are optional to the panel; a missing file or another root is skipped.
    if (!ReadGlobalObjectFile(file.c_str(), &object, m_Files) && object.name.empty()) continue;
    for (const std::string& part : object.parts) global_object_of_part[part] = object.name;
    global_objects.push_back(std::move(object));
  }
  return true;
}
