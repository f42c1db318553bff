/*
 * Stores world objects in owning sets, one per scene field, and moves ownership between them. An
 * object leaves its field by having its set node extracted, either into detached_objects or
 * pending_release_objects, or for immediate destruction. Destruction here goes through Destroy,
 * which first takes the raw pointer out of the non-owning sets that share it. Searches walk the
 * fields in ascending id and their objects in creation order, so the oldest match comes first.
 * Descriptions must outlive the objects using them, which fixes the order of steps in Clear and
 * DropDescriptions.
 */
#include "world/WorldObjectRegistry.h"

#include <algorithm>

#include "engine/BitmapFont.h"
#include "engine/ServiceTrace.h"
#include "media/InventoryFlight.h"
#include "xml/HOScene.h"

CWorldObjectRegistry g_WorldObjectRegistry;
WorldObjectMaker g_Match3ObjectMaker = nullptr;
TGameRef g_SceneHandoverGame;
TGameRef g_SceneHandoverTarget;

namespace {

// Erases the entry of that address without reading the object.
void EraseAddress(WorldObjectPtrSet& set, const CWorldObject* object) {
  // set.find would compare creation numbers and so dereference the pointer; this linear walk
  // compares addresses only. Erasing by iterator runs no comparison either.
  for (auto it = set.begin(); it != set.end(); ++it) {
    if (*it != object) continue;
    set.erase(it);
    return;
  }
}

bool HasAddress(const WorldObjectSet& set, const CWorldObject* object) {
  return std::any_of(set.begin(), set.end(),
                     [object](const auto& entry) { return entry.get() == object; });
}

// A null owner acts as a wildcard that accepts every field, including those belonging to no game.
bool OwnedBy(const TWorldFieldGroup& field, CWorldGame* owner) {
  return !owner || field.owner == TGameRef(owner);
}

const THidingObjectDesc* DescOf(CWorldObject& object) { return object.GetDescription(); }

}  // namespace

CWorldObjectRegistry::~CWorldObjectRegistry() {
  // Set elements are const, so each node is extracted to reach its unique_ptr; release() then
  // gives up ownership without running the object's destructor.
  const auto let_go = [](WorldObjectSet& set) {
    while (!set.empty()) static_cast<void>(set.extract(set.begin()).value().release());
  };
  for (auto& [id, field] : fields) let_go(field.objects);
  let_go(detached_objects);
  let_go(pending_release_objects);
  // Map values are mutable, so these pointers can be released in place; the maps then destroy
  // entries that hold null.
  for (auto& [name, desc] : descriptions_by_name) static_cast<void>(desc.release());
  for (auto& [name, desc] : global_descriptions) static_cast<void>(desc.release());
  static_cast<void>(location_resources.release());
  static_cast<void>(global_resources.release());
}

// ---- Lookups

engQuadSprite* CWorldObjectRegistry::GetLocationSprite(const std::string& name) const {
  // There is no resource set before a location is loaded or after Clear, and the answer is then
  // null for every name.
  return location_resources ? location_resources->GetSprite(name) : nullptr;
}

engQuadSprite* CWorldObjectRegistry::GetGlobalSprite(const std::string& name) const {
  return global_resources ? global_resources->GetSprite(name) : nullptr;
}

THidingObjectDesc* CWorldObjectRegistry::FindDescription(const char* name) const {
  // The map lookup builds a std::string from the name, which is undefined for a null pointer.
  if (!name) return nullptr;
  auto it = descriptions_by_name.find(name);
  return it == descriptions_by_name.end() ? nullptr : it->second.get();
}

THidingObjectDesc* CWorldObjectRegistry::FindObject(const std::string& type) const {
  const auto it = descriptions_by_type.find(type);
  return it == descriptions_by_type.end() || it->second.empty() ? nullptr : it->second.back();
}

// Goes from the object's description name to the owning global object's name, then searches
// global_objects for it. The result points into that vector, so it is valid only until the vector
// changes.
const TGlobalObject* CWorldObjectRegistry::FindObjectSceneRecord(CWorldObject* object) {
  const THidingObjectDesc* desc = object ? DescOf(*object) : nullptr;
  if (!desc) return nullptr;
  const auto part = global_object_of_part.find(desc->name);
  if (part == global_object_of_part.end()) return nullptr;
  for (const TGlobalObject& global : global_objects)
    if (global.name == part->second) return &global;
  return nullptr;
}

// Because all bounds are inclusive, neighbouring fields can share an edge: with field 1 spanning x
// 0 to 100 and field 2 spanning 100 to 200, a point at x = 100 inside both vertically gives field
// 1.
TWorldFieldGroup* CWorldObjectRegistry::FindFieldAt(float x, float y, CWorldGame* owner) {
  for (auto& [id, field] : fields) {
    if (!OwnedBy(field, owner)) continue;
    const TRECT& r = field.rect;
    if (static_cast<float>(r.left) <= x && x <= static_cast<float>(r.right) &&
        static_cast<float>(r.top) <= y && y <= static_cast<float>(r.bottom))
      return &field;
  }
  return nullptr;
}

// Looks up the counter itself, not the highest id present: after fields 1 to 3 are made and 3 is
// deleted, this returns null although 1 and 2 remain. With the counter at 0 it is null too, since
// ids start at 1.
TWorldFieldGroup* CWorldObjectRegistry::GetLastField() {
  const auto it = fields.find(field_id_counter);
  return it == fields.end() ? nullptr : &it->second;
}

bool CWorldObjectRegistry::ContainsObject(const CWorldObject* object) const {
  if (!object) return false;
  for (const auto& [id, field] : fields)
    if (HasAddress(field.objects, object)) return true;
  return false;
}

bool CWorldObjectRegistry::HasSubObjectsShown(int subObject) const {
  for (const auto& [id, field] : fields)
    for (const auto& object : field.objects)
      if (object->sub_object == subObject && object->effect_mode != 1) return true;
  return false;
}

bool CWorldObjectRegistry::ContainsObject(const TWorldObjectRef& ref) const {
  return FindMatch3Object(ref) != nullptr;
}

CWorldObject* CWorldObjectRegistry::FindMatch3Object(const CWorldObject* object) const {
  // The cast only gives back write access to an object the registry already holds as mutable.
  return ContainsObject(object) ? const_cast<CWorldObject*>(object) : nullptr;
}

// Searches each field by creation number, which the transparent comparator allows without touching
// ref.object, then checks the address. A stale reference thus fails without its freed object being
// read.
CWorldObject* CWorldObjectRegistry::FindMatch3Object(const TWorldObjectRef& ref) const {
  if (!ref.object) return nullptr;
  for (const auto& [id, field] : fields) {
    const auto it = field.objects.find(ref.number);
    if (it != field.objects.end() && it->get() == ref.object) return ref.object;
  }
  return nullptr;
}

// Uses std::find over addresses instead of the set's own find, which would read the creation
// number of an object that may be gone.
bool CWorldObjectRegistry::IsAlive(const CWorldObject* object) const {
  return object &&
         std::find(live_objects.begin(), live_objects.end(), object) != live_objects.end();
}

bool CWorldObjectRegistry::IsAlive(const TWorldObjectRef& ref) const {
  if (!ref.object) return false;
  // The set compares by reading the numbers of the pointers it stores, so live_objects may hold
  // only existing objects; Forget keeps it so on destruction.
  const auto it = live_objects.find(ref.number);
  return it != live_objects.end() && *it == ref.object;
}

CWorldObject* CWorldObjectRegistry::FindObjectByHideSecret(int key) {
  for (auto& [id, field] : fields)
    for (const auto& object : field.objects)
      if (object->hide_mutex_secret == key) return object.get();
  return nullptr;
}

CWorldObject* CWorldObjectRegistry::FindObjectByReceiverMutex(int value) {
  for (auto& [id, field] : fields)
    for (const auto& object : field.objects)
      if (object->receiver_mutex == value) return object.get();
  return nullptr;
}

CWorldObject* CWorldObjectRegistry::FindGameObjectByType(const std::string& type,
                                                         CWorldGame* game) {
  // Null is refused here, unlike in the collecting methods, where it means every field.
  if (!game) return nullptr;
  for (auto& [id, field] : fields) {
    if (!(field.owner == TGameRef(game))) continue;
    for (const auto& object : field.objects) {
      const THidingObjectDesc* desc = DescOf(*object);
      if (desc && desc->type == type) return object.get();
    }
    return nullptr;
  }
  return nullptr;
}

// The collected pointers are borrowed: a later removal can leave them dangling, so use them before
// objects are deleted.
bool CWorldObjectRegistry::CollectByType(const std::string& type, std::vector<CWorldObject*>& out,
                                         CWorldGame* owner) {
  if (type.empty()) return false;
  out.clear();
  for (auto& [id, field] : fields) {
    if (!OwnedBy(field, owner)) continue;
    for (const auto& object : field.objects) {
      const THidingObjectDesc* desc = DescOf(*object);
      if (desc && desc->type == type) out.push_back(object.get());
    }
  }
  return !out.empty();
}

bool CWorldObjectRegistry::CollectByName(const std::string& name, std::vector<CWorldObject*>& out,
                                         CWorldGame* owner) {
  if (name.empty()) return false;
  out.clear();
  for (auto& [id, field] : fields) {
    if (!OwnedBy(field, owner)) continue;
    for (const auto& object : field.objects) {
      const THidingObjectDesc* desc = DescOf(*object);
      if (desc && desc->name == name) out.push_back(object.get());
    }
  }
  return !out.empty();
}

// Matches by the description's address, so an object bound to a different description with the
// same name is not collected.
bool CWorldObjectRegistry::CollectByDescription(const THidingObjectDesc* desc,
                                                std::vector<CWorldObject*>& out) {
  if (!desc) return false;
  out.clear();
  for (auto& [id, field] : fields)
    for (const auto& object : field.objects)
      if (DescOf(*object) == desc) out.push_back(object.get());
  return !out.empty();
}

void CWorldObjectRegistry::CollectByHideObjectMutex(int value, WorldObjectPtrSet& out) {
  for (auto& [id, field] : fields)
    for (const auto& object : field.objects)
      if (object->hide_object_mutex == value) out.insert(object.get());
}

void CWorldObjectRegistry::CollectWithoutHideObjectMutex(WorldObjectPtrSet& out) {
  out.clear();
  CollectByHideObjectMutex(-1, out);
}

// ---- Fields

TWorldFieldGroup* CWorldObjectRegistry::AddField(const TWorldField& field, CWorldGame* owner) {
  // Incrementing first makes the first id 1. Map nodes do not move, so the returned pointer stays
  // valid while other fields come and go, until this field itself is erased.
  const int id = ++field_id_counter;
  TWorldFieldGroup& group = fields[id];
  group.rect = field.rect;
  group.id = id;
  group.owner = TGameRef(owner);
  InvalidateOrder();
  return &group;
}

bool CWorldObjectRegistry::SetFieldOwner(const TGameRef& from, CWorldGame* to) {
  if (!from.IsSet() || !to) return false;
  for (auto& [id, field] : fields) {
    if (!(field.owner == from)) continue;
    // Only the owner changes; the objects and their layer order stay as they are, so the cached
    // order is not invalidated.
    field.owner = TGameRef(to);
    break;
  }
  return true;
}

// ---- Removals

TWorldFieldGroup* CWorldObjectRegistry::FieldOf(const CWorldObject* object,
                                                WorldObjectSet::iterator* at) {
  // Compares addresses only, so a dangling pointer simply is not found. The optional iterator
  // spares callers a second search before extracting; it is left unset when the result is null.
  if (!object) return nullptr;
  for (auto& [id, field] : fields) {
    for (auto it = field.objects.begin(); it != field.objects.end(); ++it) {
      if (it->get() != object) continue;
      if (at) *at = it;
      return &field;
    }
  }
  return nullptr;
}

// Must run before the object dies: the sets order themselves by reading creation numbers, so a
// leftover pointer would be dereferenced by the next insert or lookup.
void CWorldObjectRegistry::Forget(const CWorldObject* object) {
  EraseAddress(match3_deleted_objects, object);
  EraseAddress(overlay_objects, object);
  EraseAddress(live_objects, object);
  EraseAddress(m_LeftPending, object);
}

void CWorldObjectRegistry::Destroy(std::unique_ptr<CWorldObject> object) {
  Forget(object.get());
  // Noted before the object goes, so that a walk in progress can recognise the address and skip
  // it.
  if (m_Walking) m_DestroyedInWalk.push_back(object.get());
  object.reset();
}

// Takes one object at a time instead of calling clear(), so each passes through Destroy and is
// already out of the set when its destructor runs. Fetching begin() anew each time keeps no
// iterator across that destructor.
void CWorldObjectRegistry::DestroyAll(WorldObjectSet& objects) {
  while (!objects.empty()) Destroy(std::move(objects.extract(objects.begin()).value()));
}

void CWorldObjectRegistry::DetachObject(CWorldObject* object) {
  if (!object) return;
  WorldObjectSet::iterator at;
  if (TWorldFieldGroup* field = FieldOf(object, &at)) {
    // Moving the node keeps the object's address and creation number, so pointers to it stay
    // valid. An object that is already detached matches neither search and stays where it is.
    detached_objects.insert(field->objects.extract(at));
    InvalidateOrder();
    return;
  }
  for (auto it = pending_release_objects.begin(); it != pending_release_objects.end(); ++it) {
    if (it->get() != object) continue;
    // Still drawn this frame with the pending ones; destroyed by the next Update.
    m_LeftPending.insert(object);
    detached_objects.insert(pending_release_objects.extract(it));
    return;
  }
}

void CWorldObjectRegistry::RemoveObjectFromScene(CWorldObject* object, bool destroy_now) {
  if (!object) return;
  if (destroy_now) {
    DetachObject(object);
    return;
  }
  object->OnFound();
  // The search comes after OnFound because that call may itself move the object out of its field,
  // which would make an earlier iterator stale.
  WorldObjectSet::iterator at;
  if (TWorldFieldGroup* field = FieldOf(object, &at)) {
    pending_release_objects.insert(field->objects.extract(at));
    InvalidateOrder();
  } else if (HasAddress(detached_objects, object)) {
    // Detached by its own OnFound: drawn as a pending object until the next Update.
    m_LeftPending.insert(object);
  }
}

void CWorldObjectRegistry::FindMatch3Entry(CWorldObject* object) {
  // Inserting reads the creation number, so the address checks below must pass first. Queuing the
  // same object twice leaves one entry.
  if (!object) return;
  // Only objects the registry holds are queued, so the queue never keeps a
  // pointer to something destroyed elsewhere.
  if (FieldOf(object, nullptr) || HasAddress(pending_release_objects, object) ||
      HasAddress(detached_objects, object))
    match3_deleted_objects.insert(object);
}

// A link is kept only while its target is in some field, so targets waiting in the detached or
// pending sets lose theirs as well. Only links held by objects in fields are examined.
void CWorldObjectRegistry::CleanLinks() {
  for (auto& [id, field] : fields)
    for (const auto& object : field.objects)
      if (object->linked_object && !FindMatch3Object(object->linked_object))
        object->linked_object = nullptr;
}

// A holder whose object is in no field keeps its value, and nothing is destroyed; the links are
// cleaned in either case.
void CWorldObjectRegistry::DeleteObject(CWorldObject*& holder) {
  WorldObjectSet::iterator at;
  if (TWorldFieldGroup* field = FieldOf(holder, &at)) {
    Destroy(std::move(field->objects.extract(at).value()));
    InvalidateOrder();
    holder = nullptr;
  }
  CleanLinks();
}

void CWorldObjectRegistry::DeleteObjectsWithoutHideObjectMutex() {
  // The matches are gathered first because DeleteObject extracts from the very sets being walked.
  // One already gone by its turn is not found by address and is passed over.
  std::vector<CWorldObject*> doomed;
  for (auto& [id, field] : fields)
    for (const auto& object : field.objects)
      if (object->hide_object_mutex == -1) doomed.push_back(object.get());
  for (CWorldObject* object : doomed) DeleteObject(object);
}

void CWorldObjectRegistry::DeleteGameFields(const TGameRef& game) {
  // The fields of a game in the hand-over must outlive it, since the incoming game takes them over
  // instead of building its scene again.
  if (game == g_SceneHandoverGame || game == g_SceneHandoverTarget) return;
  for (auto it = fields.begin(); it != fields.end();) {
    if (!(it->second.owner == game)) {
      ++it;
      continue;
    }
    // The objects are destroyed one by one before the erase; erasing the field alone would free
    // them without taking their pointers out of the non-owning sets.
    DestroyAll(it->second.objects);
    it = fields.erase(it);
    InvalidateOrder();
  }
  CleanLinks();
}

// Unknown ids are skipped and the counter is kept: with fields 1 to 3, deleting 2 and 7 removes
// only 2, and the next field gets id 4.
void CWorldObjectRegistry::DeleteFields(const std::set<int>& ids) {
  for (int id : ids) {
    auto it = fields.find(id);
    if (it == fields.end()) continue;
    DestroyAll(it->second.objects);
    fields.erase(it);
  }
  CleanLinks();
}

void CWorldObjectRegistry::DeleteAllFields() {
  for (auto& [id, field] : fields) DestroyAll(field.objects);
  fields.clear();
  InvalidateOrder();
  // Restarting the numbering is possible only because no field is left; otherwise AddField would
  // reach an existing entry and overwrite its area and owner.
  field_id_counter = 0;
}

void CWorldObjectRegistry::ForgetGameObjects(CWorldGame* /*game*/) {}

void CWorldObjectRegistry::MarkProfileObjects(
    const std::map<std::string, std::set<std::string>>& collected) {
  // The outer keys are ignored: a name counts as collected when any of the sets contains it.
  const auto listed = [&collected](const std::string& name) {
    return std::any_of(collected.begin(), collected.end(),
                       [&name](const auto& entry) { return entry.second.count(name) != 0; });
  };
  for (auto& [id, field] : fields) {
    for (auto it = field.objects.begin(); it != field.objects.end();) {
      const THidingObjectDesc* desc = DescOf(**it);
      if (desc && listed(desc->name)) {
        // The successor is taken before the extraction, because afterwards the iterator belongs to
        // a node outside this set and cannot be advanced.
        auto next = std::next(it);
        detached_objects.insert(field.objects.extract(it));
        InvalidateOrder();
        it = next;
      } else {
        ++it;
      }
    }
  }
}

void CWorldObjectRegistry::SetGameObjectsToLastState(CWorldGame* game) {
  for (auto& [id, field] : fields) {
    if (!OwnedBy(field, game)) continue;
    for (const auto& object : field.objects) {
      const THidingObjectDesc* desc = DescOf(*object);
      // States are numbered from 0, so a description with three states gives index 2. The
      // emptiness test prevents an index of -1.
      if (desc && !desc->states.empty())
        object->SetState(static_cast<int>(desc->states.size()) - 1);
    }
  }
}

void CWorldObjectRegistry::DropDescriptions(
    std::map<std::string, std::unique_ptr<THidingObjectDesc>>& map) {
  if (map.empty()) return;
  // Gathering the addresses limits the unbinding to this map: dropping the location descriptions
  // leaves objects bound to global ones untouched.
  std::set<const THidingObjectDesc*> going;
  for (const auto& [name, desc] : map) going.insert(desc.get());
  // Objects give back their uses of the description's images and media
  // while it still exists; they stay in their fields without it.
  for (auto& [id, field] : fields) {
    for (const auto& object : field.objects) {
      if (!going.count(object->description)) continue;
      object->ReleaseStates();
      object->description = nullptr;
    }
  }
  for (auto& [name, desc] : map) {
    if (!desc) continue;
    // Comes after the walk over the fields, when no field object is still bound to the
    // description.
    ReleaseDescriptionMedia(*desc);
    desc.reset();
  }
  map.clear();
}

void CWorldObjectRegistry::Clear() {
  TraceService("registry", EServiceCall::Released);
  // Objects out of their fields go before the descriptions they use.
  DestroyAll(detached_objects);
  DestroyAll(pending_release_objects);
  // Objects in fields survive Clear, so this also cancels any deletion queued for them.
  match3_deleted_objects.clear();
  m_LeftPending.clear();
  // This index holds raw pointers to descriptions owned by descriptions_by_name, so it is emptied
  // before they are destroyed.
  descriptions_by_type.clear();
  DropDescriptions(descriptions_by_name);
  // The resource set goes after the descriptions, which release their media first.
  location_resources.reset();
  DropDescriptions(global_descriptions);
  global_resources.reset();
  // LoadLocationObjects reloads only when the path differs, so forgetting it lets the same
  // location be loaded again.
  loaded_objects_path.clear();
}

// ---- Global-object captions

TGlobalObjectCaption::TGlobalObjectCaption() = default;
// The special members are defined here because the header only forward-declares engBitmapFont, and
// unique_ptr needs the complete type to delete it.
TGlobalObjectCaption::~TGlobalObjectCaption() = default;
TGlobalObjectCaption::TGlobalObjectCaption(TGlobalObjectCaption&&) noexcept = default;
TGlobalObjectCaption& TGlobalObjectCaption::operator=(TGlobalObjectCaption&&) noexcept = default;

// Position and count keep their values; only the font and the texts are given up.
void TGlobalObjectCaption::Release() {
  font.reset();
  name.clear();
  name_render.clear();
}

void InstallInventoryIconFinder() {
  // The lambda captures nothing and asks the global registry on each call, so it needs no
  // reinstalling when another location is loaded.
  g_InventoryIconFinder = [](const std::string& objectType) -> engQuadSprite* {
    const THidingObjectDesc* desc = g_WorldObjectRegistry.FindObject(objectType);
    // An unknown type gives null. The icon name is looked up only in the location's resource set,
    // not the global one.
    return desc ? g_WorldObjectRegistry.GetLocationSprite(desc->sprite_icon) : nullptr;
  };
}
