#include "world/WorldObjectRegistry.h"

#include "media/InventoryFlight.h"
#include "world/AnimWorldObject.h"
#include "world/MovieWorldObject.h"
#include "world/SpriteWorldObject.h"
#include "xml/HOScene.h"

CWorldObjectRegistry g_WorldObjectRegistry;
WorldObjectMaker g_Match3ObjectMaker = nullptr;
TGameRef g_SceneHandoverGame;
TGameRef g_SceneHandoverTarget;

CWorldObjectRegistry::~CWorldObjectRegistry() {
  for (auto& [id, field] : fields) {
    while (!field.objects.empty())
      static_cast<void>(field.objects.extract(field.objects.begin()).value().release());
  }
  while (!detached_objects.empty())
    static_cast<void>(detached_objects.extract(detached_objects.begin()).value().release());
  for (auto& [name, desc] : descriptions_by_name) static_cast<void>(desc.release());
  static_cast<void>(location_resources.release());
}

THidingObjectDesc* CWorldObjectRegistry::AddDescription(const THidingObjectDesc& desc) {
  auto& slot = descriptions_by_name[desc.name];
  if (slot) {
    // The replaced description leaves the type index with it.
    const auto it = m_ByType.find(slot->type);
    if (it != m_ByType.end()) {
      std::erase(it->second, slot.get());
      if (it->second.empty()) m_ByType.erase(it);
    }
  }
  slot = std::make_unique<THidingObjectDesc>(desc);
  m_ByType[slot->type].push_back(slot.get());
  return slot.get();
}

THidingObjectDesc* CWorldObjectRegistry::FindDescriptionByType(const std::string& type) const {
  const auto it = m_ByType.find(type);
  return it == m_ByType.end() ? nullptr : it->second.back();
}

engQuadSprite* CWorldObjectRegistry::GetLocationSprite(const std::string& name) const {
  return location_resources ? location_resources->GetSprite(name) : nullptr;
}

THidingObjectDesc* CWorldObjectRegistry::FindDescription(const char* name) const {
  if (!name) return nullptr;
  auto it = descriptions_by_name.find(name);
  return it == descriptions_by_name.end() ? nullptr : it->second.get();
}

TWorldFieldGroup* CWorldObjectRegistry::AddField(const TWorldField& field, CBaseGame* owner) {
  const int id = ++field_id_counter;
  TWorldFieldGroup& group = fields[id];
  group.rect = field.rect;
  group.id = id;
  group.owner = TGameRef(owner);
  return &group;
}

CWorldObject* CWorldObjectRegistry::CreateObject(const char* name, int kind,
                                                 TWorldFieldGroup* field, int layer, bool loop) {
  if (!name || !field) return nullptr;
  THidingObjectDesc* desc = FindDescription(name);
  if (!desc && kind != CWorldObject::kMovie) return nullptr;
  std::unique_ptr<CWorldObject> object;
  bool loaded = false;
  switch (kind) {
    case CWorldObject::kSprite:
      object = std::make_unique<CSpriteWorldObject>();
      break;
    case CWorldObject::kAnimation:
      object = std::make_unique<CAnimWorldObject>();
      break;
    case CWorldObject::kMatch3:
      if (!g_Match3ObjectMaker) return nullptr;
      object = g_Match3ObjectMaker();
      break;
    case CWorldObject::kMovie: {
      auto movie = std::make_unique<CMovieWorldObject>();
      movie->keep_playing = loop;
      object = std::move(movie);
      break;
    }
    default:
      return nullptr;
  }
  loaded =
      kind == CWorldObject::kMovie ? object->LoadByName(name) : object->LoadFromDescription(desc);
  if (!loaded) return nullptr;
  CWorldObject* created = object.get();
  field->objects.insert(std::move(object));
  created->type = kind;
  created->layer = created->base_layer = kind == CWorldObject::kMovie ? layer : desc->layer;
  return created;
}

bool CWorldObjectRegistry::SetFieldOwner(const TGameRef& from, CBaseGame* to) {
  if (!from.IsSet() || !to) return false;
  for (auto& [id, field] : fields)
    if (field.owner == from) field.owner = TGameRef(to);
  return true;
}

void CWorldObjectRegistry::DeleteGameFields(const TGameRef& game) {
  if (game == g_SceneHandoverGame || game == g_SceneHandoverTarget) return;
  std::erase_if(fields, [&](const auto& entry) { return entry.second.owner == game; });
}

void CWorldObjectRegistry::DetachObject(CWorldObject* object) {
  for (auto& [id, field] : fields) {
    auto it = field.objects.find(object);
    if (it == field.objects.end()) continue;
    detached_objects.insert(field.objects.extract(it));
    return;
  }
}

void CWorldObjectRegistry::DeleteAllFields() {
  fields.clear();
  field_id_counter = 0;
}

void CWorldObjectRegistry::Clear() {
  m_ByType.clear();
  descriptions_by_name.clear();
  location_resources.reset();
}

void InstallInventoryIconFinder() {
  g_InventoryIconFinder = [](const std::string& objectType) -> engQuadSprite* {
    const THidingObjectDesc* desc = g_WorldObjectRegistry.FindDescriptionByType(objectType);
    return desc ? g_WorldObjectRegistry.GetLocationSprite(desc->sprite_icon) : nullptr;
  };
}
