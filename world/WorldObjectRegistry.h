// The one store of a location's scene content: object descriptions by name
// and the scene fields with the world objects they own. Descriptions are
// added one by one.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "world/WorldObject.h"
#include "xml/HidingObjectDesc.h"
#include "xml/TRECT.h"

struct TWorldField;

// Owned objects ordered by address, found by their raw pointer.
struct WorldObjectOrder {
  using is_transparent = void;
  static const CWorldObject* Key(const std::unique_ptr<CWorldObject>& p) { return p.get(); }
  static const CWorldObject* Key(const CWorldObject* p) { return p; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return std::less<const CWorldObject*>()(Key(a), Key(b));
  }
};
using WorldObjectSet = std::set<std::unique_ptr<CWorldObject>, WorldObjectOrder>;

// Makes the match-3 tile objects (kind 2) that CreateObject files; the
// match-3 boards install it (InstallMatch3WorldObjects). Without one, kind 2
// creates nothing.
using WorldObjectMaker = std::unique_ptr<CWorldObject> (*)();
extern WorldObjectMaker g_Match3ObjectMaker;

// One scene field: its area, id, objects and the game it belongs to.
struct TWorldFieldGroup {
  TRECT rect;
  int id = 0;
  WorldObjectSet objects;
  // Compared by game identity, so a field never passes to a later game that
  // happens to get a freed game's address. Unset for fields without a game.
  TGameRef owner;
};

class CWorldObjectRegistry {
 public:
  CWorldObjectRegistry() = default;
  // At exit the containers let go of their objects without destroying them:
  // object destructors reach services that may already be gone.
  ~CWorldObjectRegistry();
  CWorldObjectRegistry(const CWorldObjectRegistry&) = delete;
  CWorldObjectRegistry& operator=(const CWorldObjectRegistry&) = delete;

  // Stores a copy of the description under its name (replacing one).
  THidingObjectDesc* AddDescription(const THidingObjectDesc& desc);
  THidingObjectDesc* FindDescription(const char* name) const;
  // The description whose "type" equals the text; of several, the one added
  // last. Inventory item names are such types.
  THidingObjectDesc* FindDescriptionByType(const std::string& type) const;
  // The named sprite of the location's object resource script; null when
  // none is loaded or the name is missing.
  engQuadSprite* GetLocationSprite(const std::string& name) const;

  // A new field with the next id, field.rect and the owner; field.index and
  // field.objects are not read.
  TWorldFieldGroup* AddField(const TWorldField& field, CBaseGame* owner);
  // Creates, loads and files one object; null when nothing could be made.
  [[nodiscard]] CWorldObject* CreateObject(const char* name, int kind, TWorldFieldGroup* field,
                                           int layer, bool loop);
  // Every field of `from` passes to `to`; false when either is missing.
  [[nodiscard]] bool SetFieldOwner(const TGameRef& from, CBaseGame* to);
  // Removes every field of the game with its objects, unless the game takes
  // part in the pending scene hand-over.
  void DeleteGameFields(const TGameRef& game);
  // Moves the object out of its field into detached_objects; nothing for an
  // object no field holds.
  void DetachObject(CWorldObject* object);
  // Removes every field and object and numbers fields from 1 again.
  void DeleteAllFields();
  // Drops the descriptions and the location's resource set; fields and
  // objects stay.
  void Clear();

  std::map<std::string, std::unique_ptr<THidingObjectDesc>> descriptions_by_name;
  // The location's object resource script, set by the location load.
  std::unique_ptr<engResourceSet> location_resources;
  // By id, walked in ascending id.
  std::map<int, TWorldFieldGroup> fields;
  // Objects taken out of their fields (found ones among them), owned here.
  WorldObjectSet detached_objects;
  int field_id_counter = 0;

 private:
  // Descriptions by type, each list in the order they were added.
  std::map<std::string, std::vector<THidingObjectDesc*>> m_ByType;
};

// Makes the registry's icon lookup (the description of an object type, the
// location sprite its "sprite_icon" names) the media services' inventory
// icon finder.
void InstallInventoryIconFinder();

extern CWorldObjectRegistry g_WorldObjectRegistry;

// The pending scene hand-over: the outgoing game (already destroyed, kept by
// identity) whose fields the incoming game takes over instead of building
// its scene anew. Set and cleared by the in-game controller.
extern TGameRef g_SceneHandoverGame;
extern TGameRef g_SceneHandoverTarget;
