/*
 * Carries world objects between the running registry and scene records, in both directions.
 * CaptureGameWorldObjects picks one owner's fields and fills a record per object through
 * CaptureFrom. CreateWorldObjectsFromScene adds a field, creates its objects and lets
 * ApplySceneValues write the saved values back. InstallSceneWorld offers both ways behind the
 * ISceneWorld interface. A property added to CaptureFrom needs its counterpart on the creating
 * side, or it is lost when the scene is loaded again.
 */
#include "world/SceneWorldObjects.h"

#include <algorithm>

#include "world/WorldGame.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

namespace {

// A saved current state may stand one past the last state (the object went
// through all of them) but never before the first or further out.
int ClampedState(CWorldObject& object, int saved) {
  const THidingObjectDesc* desc = object.GetDescription();
  const int count = desc ? static_cast<int>(desc->states.size()) : 0;
  // With 3 states a saved 3 stays, 7 becomes 3 and -1 becomes 0. An object without a description
  // gets 0.
  return std::clamp(saved, 0, count);
}

void ApplySceneValues(CWorldObject& object, const THOObject& record) {
  object.SetPosition(record.position.x, record.position.y);
  object.rotation = record.rotation;
  object.hidden = record.hide;
  object.hide_type = record.hide_type;
  object.SetAnimIdle(record.anim_idle);
  object.SetAnimBegin(record.anim_begin);
  object.receiver_mutex = record.receiver_mutex;
  // The record stores the opposite flag; CaptureFrom turns it round in the same way.
  object.enabled = !record.disable;
  // The limit comes from the object's description, so the object must have been created with it
  // before this runs.
  object.current_state = ClampedState(object, record.current_state);
  object.StartLoopSound();
  object.combi_mutex = record.combi_mutex;
  object.scene_layer = record.layer;
  object.sub_object = record.sub_object;
  object.loop = record.loop;
  object.hide_mutex_secret = record.hide_mutex_secret;
  object.hide_object_mutex = record.hide_object_mutex;
  object.time_secret_last = record.time_secret_last;
  object.bonus_score = record.bonus_score;
  object.manual_render = record.manual_render;
  object.click_type = record.click_type;
  object.inventory_object_name = record.inventory_obj;
  // An object whose states cannot be prepared stays in the scene as it is.
  (void)object.InitStates();
}

class CRegistrySceneWorld final : public ISceneWorld {
 public:
  void CaptureFields(std::vector<TWorldField>& out, CWorldGame* owner) override {
    CaptureGameWorldObjects(out, owner);
  }
  void CreateObjects(const THOScene& scene, CWorldGame* owner) override {
    CreateWorldObjectsFromScene(scene, owner);
  }
};

}  // namespace

void InstallSceneWorld() {
  // SetSceneWorld receives this object's address, so it has to outlive the call. A static lasts
  // until the program ends, and a repeated install passes the same object.
  static CRegistrySceneWorld world;
  SetSceneWorld(&world);
}

void THOObject::CaptureFrom(CWorldObject* object) {
  if (!object) return;
  const THidingObjectDesc* desc = object->GetDescription();
  // A movie object answers an empty description of its own, so its name has to come from the
  // movie. Another object without a description leaves the record's name as it was.
  if (object->type == CWorldObject::kMovie)
    object->GetMovieName(name);
  else if (desc)
    name = desc->name;
  position = object->GetPosition();
  rotation = object->rotation;
  hide = object->hidden;
  type = object->type;
  hide_type = object->hide_type;
  anim_idle = object->GetAnimIdle();
  anim_begin = object->GetAnimBegin();
  receiver_mutex = object->receiver_mutex;
  current_state = object->current_state;
  combi_mutex = object->combi_mutex;
  hide_mutex_secret = object->hide_mutex_secret;
  hide_object_mutex = object->hide_object_mutex;
  time_secret_last = object->time_secret_last;
  layer = object->scene_layer;
  sub_object = object->sub_object;
  loop = object->loop;
  click_type = object->click_type;
  bonus_score = object->bonus_score;
  manual_render = object->manual_render;
  inventory_obj = object->GetInventoryObjectName();
  // Saved scenes are the only record of a disabled object, so it is kept.
  disable = !object->enabled;
  description = desc;
}

void CaptureGameWorldObjects(std::vector<TWorldField>& out, CWorldGame* owner) {
  const TGameRef wanted(owner);
  for (const auto& [id, group] : g_WorldObjectRegistry.fields) {
    // TGameRef is compared for equality, so a null owner picks the fields that have none, not all
    // fields.
    if (!(group.owner == wanted)) continue;
    TWorldField field;
    field.index = id;
    field.rect = group.rect;
    for (const auto& object : group.objects) {
      // Kind 4 objects live only in the running world.
      if (object->type == 4) continue;
      THOObject record;
      record.CaptureFrom(object.get());
      field.objects.push_back(std::move(record));
    }
    // A field whose objects were all skipped is still recorded, which keeps its id and rectangle
    // in the scene.
    out.push_back(std::move(field));
  }
}

void CreateWorldObjectsFromScene(const THOScene& scene, CWorldGame* owner) {
  // With a hand-over pending, the scene's records are not used: the existing fields change owner
  // and their objects go on in their running state. Creating them as well would double the scene.
  if (g_SceneHandoverGame.IsSet() && g_SceneHandoverTarget.IsSet()) {
    // Both games are set (checked above), so the hand-over is never refused.
    (void)g_WorldObjectRegistry.SetFieldOwner(g_SceneHandoverGame, g_SceneHandoverTarget.game);
    return;
  }
  for (const TWorldField& field : scene.fields) {
    TWorldFieldGroup* group = g_WorldObjectRegistry.AddField(field, owner);
    // A refused field takes its objects with it, since they need a group to belong to; the
    // remaining fields are still created.
    if (!group) continue;
    for (const THOObject& record : field.objects) {
      CWorldObject* object = g_WorldObjectRegistry.CreateObject(record.name.c_str(), record.type,
                                                                group, record.layer, record.loop);
      // An object that cannot be created is left out and the rest of the field goes on.
      if (object) ApplySceneValues(*object, record);
    }
  }
}
