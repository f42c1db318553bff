// The one store of a location's scene content: the object descriptions and
// resource sets read from the location folder, the scene fields with the
// world objects they own, the global objects; every lookup, the deferred
// removals, and the drawing, picking and updating of objects in layer order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ResourceSet.h"
#include "world/WorldGame.h"
#include "world/WorldObject.h"
#include "xml/DescriptionFile.h"
#include "xml/GlobalObject.h"
#include "xml/HidingObjectDesc.h"
#include "xml/TRECT.h"

struct TWorldField;
class engBitmapFont;

// Objects ordered by creation number, so that same-layer draw and pick order
// and the order of saved scenes are creation order. Looking an object up by
// pointer reads its number: only live objects may be looked up that way.
struct WorldObjectOrder {
  using is_transparent = void;
  static std::uint64_t Key(const std::unique_ptr<CWorldObject>& p) { return p->creation_number; }
  static std::uint64_t Key(const CWorldObject* p) { return p->creation_number; }
  static std::uint64_t Key(std::uint64_t number) { return number; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return Key(a) < Key(b);
  }
};
// Owning and non-owning ordered sets of world objects.
using WorldObjectSet = std::set<std::unique_ptr<CWorldObject>, WorldObjectOrder>;
using WorldObjectPtrSet = std::set<CWorldObject*, WorldObjectOrder>;

// Names one world object so that callers can keep it across frames: a later
// object at a freed object's address has another creation number.
struct TWorldObjectRef {
  CWorldObject* object = nullptr;  // valid only while that object lives
  std::uint64_t number = 0;

  TWorldObjectRef() = default;
  explicit TWorldObjectRef(CWorldObject* o) : object(o), number(o ? o->creation_number : 0) {}
  bool operator==(const TWorldObjectRef&) const = default;
};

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

// The window of the open sub-sub-location dialog as the pick and the drawing
// read it.
struct TSubSubLocationWindow {
  int window_id = 0;
  engVector position;
};
// Answers the window of the open "subsublocation_dlg" (GetOpenSubSubLocationDialog),
// false when none is open. The default reads the dialog's window number
// (GetSubWindowFrame) and position.
using SubSubLocationWindowQuery = bool (*)(TSubSubLocationWindow* out);
extern SubSubLocationWindowQuery g_SubSubLocationWindowQuery;

class CWorldObjectRegistry {
 public:
  CWorldObjectRegistry() = default;
  // At exit the containers let go of their objects without destroying them:
  // object destructors reach services that may already be gone.
  ~CWorldObjectRegistry();
  CWorldObjectRegistry(const CWorldObjectRegistry&) = delete;
  CWorldObjectRegistry& operator=(const CWorldObjectRegistry&) = delete;

  // ---- Lookups (WorldObjectRegistry.cpp); none changes the registry.
  engQuadSprite* GetLocationSprite(const std::string& name) const;
  engQuadSprite* GetGlobalSprite(const std::string& name) const;
  // The location description of that name; global ones are not searched.
  THidingObjectDesc* FindDescription(const char* name) const;
  // The location description registered last under that type; inventory
  // item names are such types.
  THidingObjectDesc* FindObject(const std::string& type) const;
  // The global object whose parts list names the object's description.
  const TGlobalObject* FindObjectSceneRecord(CWorldObject* object);
  // The oldest field holding the point, bounds inclusive; only the owner's
  // fields when one is given.
  TWorldFieldGroup* FindFieldAt(float x, float y, CWorldGame* owner);
  // The field of the last id handed out, null once it is removed.
  TWorldFieldGroup* GetLastField();
  // Pointer forms compare addresses only (never read the object), so a new
  // object at a freed address answers for the old one; the ref forms do not.
  bool ContainsObject(const CWorldObject* object) const;
  bool ContainsObject(const TWorldObjectRef& ref) const;
  CWorldObject* FindMatch3Object(const CWorldObject* object) const;
  CWorldObject* FindMatch3Object(const TWorldObjectRef& ref) const;
  // In a field at the end of the last Update.
  bool IsAlive(const CWorldObject* object) const;
  bool IsAlive(const TWorldObjectRef& ref) const;
  // Some object of that sub_object (a window's or a skin's category) stands in
  // a field and is not leaving by its found effect.
  bool HasSubObjectsShown(int subObject) const;
  CWorldObject* FindObjectByHideSecret(int key);
  CWorldObject* FindObjectByReceiverMutex(int value);
  // Only the first field of the game is searched.
  CWorldObject* FindGameObjectByType(const std::string& type, CWorldGame* game);
  // False, out untouched, for an empty text; else out holds the matches and
  // the result says whether there were any.
  bool CollectByType(const std::string& type, std::vector<CWorldObject*>& out,
                     CWorldGame* owner = nullptr);
  bool CollectByName(const std::string& name, std::vector<CWorldObject*>& out,
                     CWorldGame* owner = nullptr);
  bool CollectByDescription(const THidingObjectDesc* desc, std::vector<CWorldObject*>& out);
  // Adds to out without emptying it.
  void CollectByHideObjectMutex(int value, WorldObjectPtrSet& out);
  // Empties out, then adds the objects whose hide_object_mutex is -1.
  void CollectWithoutHideObjectMutex(WorldObjectPtrSet& out);

  // ---- Fields.
  // A new field with the next id, field.rect and the owner; field.index and
  // field.objects are not read.
  TWorldFieldGroup* AddField(const TWorldField& field, CWorldGame* owner);
  // The oldest field of `from` passes to `to`; false when either is missing,
  // true (nothing changed) when `from` owns no field.
  [[nodiscard]] bool SetFieldOwner(const TGameRef& from, CWorldGame* to);

  // ---- Removals. Every destruction also takes the object out of the
  // match-3 queue, the overlay and the live set.
  // Out of its field (or out of the pending set) into detached_objects; the
  // next Update destroys it. An object the registry does not hold is left.
  void DetachObject(CWorldObject* object);
  // With destroy_now: DetachObject. Otherwise the object runs OnFound and
  // goes on being updated and drawn in pending_release_objects until it
  // detaches itself.
  void RemoveObjectFromScene(CWorldObject* object, bool destroy_now);
  // Queues the object for deletion by the next Update (the match-3 boards).
  void FindMatch3Entry(CWorldObject* object);
  // Destroys the held object when a field holds it and clears the holder;
  // then clears links to objects that are in no field.
  void DeleteObject(CWorldObject*& holder);
  void DeleteObjectsWithoutHideObjectMutex();
  // Removes every field of the game with its objects, unless the game takes
  // part in the pending scene hand-over.
  void DeleteGameFields(const TGameRef& game);
  // Removes every field and object and numbers fields from 1 again.
  void DeleteAllFields();
  // Removes the fields of those ids with their objects; the ids are not
  // handed out again.
  void DeleteFields(const std::set<int>& ids);
  void ForgetGameObjects(CWorldGame* game);
  // Detaches every object whose description name is in any of the sets.
  void MarkProfileObjects(const std::map<std::string, std::set<std::string>>& collected);
  // Every object of the game's fields (all fields for null) to its last state.
  void SetGameObjectsToLastState(CWorldGame* game);
  // Destroys the objects out of their fields, then drops the descriptions and
  // resource sets; the fields and their objects stay (objects bound to a
  // dropped description give back what they hold of it first).
  void Clear();

  // ---- Loading (WorldObjectRegistryLoad.cpp), on the scene loader thread.
  // Replaces the location's descriptions and resource set when the path
  // differs from loaded_objects_path.
  void LoadLocationObjects(const char* objects_xml, const char* objects_res);
  // The instrument resources and descriptions and the global objects; a
  // failure of the instruments clears the registry.
  void LoadGlobalObjects();
  [[nodiscard]] bool LoadObjectsFile(const char* path, bool global);
  void LoadDescriptions(const std::vector<std::string>& paths, bool global);
  [[nodiscard]] bool LoadDescriptionFile(const char* path, THidingObjectDesc* desc);
  [[nodiscard]] bool LoadGlobalObjectList(const char* path);
  // Stores a copy of the description under its name and type (replacing one
  // of that name).
  THidingObjectDesc* AddDescription(const THidingObjectDesc& desc);
  // The reader of the description files; tests put their own here.
  void SetFileReader(const VfsFileReader& reader) { m_Files = reader; }

  // ---- Creating, picking, drawing, updating (WorldObjectRegistryScene.cpp).
  // Creates, loads and files one object; null when nothing could be made.
  [[nodiscard]] CWorldObject* CreateObject(const char* name, int kind, TWorldFieldGroup* field,
                                           int layer, bool loop);
  CWorldObject* CreateObjectAt(const char* name, float x, float y, CWorldGame* owner);
  void MoveObjectToFieldAtPosition(CWorldObject* object);
  // The topmost object under the screen point in the one field holding it.
  CWorldObject* PickObjectAt(float x, float y, CWorldGame* owner, bool prefer_trigger);
  void RenderObjects(CWorldGame* game, const int* alpha_cap);
  void Update(float dt);

  // Drawn once more on top at the end of the next RenderObjects.
  WorldObjectPtrSet overlay_objects;
  std::map<std::string, std::unique_ptr<THidingObjectDesc>> descriptions_by_name;
  // Descriptions by type, each list in registration order (the last counts).
  std::map<std::string, std::vector<THidingObjectDesc*>> descriptions_by_type;
  std::map<std::string, std::unique_ptr<THidingObjectDesc>> global_descriptions;
  std::unique_ptr<engResourceSet> global_resources;
  // By id, walked in ascending id.
  std::map<int, TWorldFieldGroup> fields;
  // Out of their fields, owned here until the next Update destroys them.
  WorldObjectSet detached_objects;
  WorldObjectPtrSet match3_deleted_objects;
  // Out of their fields while their leaving effect runs; owned here.
  WorldObjectSet pending_release_objects;
  std::vector<TGlobalObject> global_objects;
  std::map<std::string, std::string> global_object_of_part;
  bool reveal_hidden_objects = false;
  WorldObjectPtrSet live_objects;
  int field_id_counter = 0;
  std::unique_ptr<engResourceSet> location_resources;
  std::string loaded_objects_path;

 private:
  // The field holding the object (by address), or null; it.second is set to
  // the object's entry.
  TWorldFieldGroup* FieldOf(const CWorldObject* object, WorldObjectSet::iterator* at);
  // Takes a destroyed-to-be object out of every non-owning set.
  void Forget(const CWorldObject* object);
  void Destroy(std::unique_ptr<CWorldObject> object);
  void DestroyAll(WorldObjectSet& objects);
  void CleanLinks();
  // Destroys the descriptions of a map, first unbinding field objects that
  // use them and releasing each one's shared state media once.
  void DropDescriptions(std::map<std::string, std::unique_ptr<THidingObjectDesc>>& map);
  void RegisterDescription(std::unique_ptr<THidingObjectDesc> desc, bool global);

  // The field objects in layer order, kept between calls: rebuilt when the
  // registry changes a field's objects, when a field's count or newest
  // object differs from the one it was built from (sets changed from
  // outside), or when an object's key differs from the one it was sorted by.
  struct OrderEntry {
    CWorldObject* object;
    int key;
    std::uint32_t field;  // index into m_OrderFields
    std::uint32_t walk;   // place in the walk of the fields
  };
  struct OrderField {
    const TWorldFieldGroup* group;
    size_t count;
    std::uint64_t newest;         // creation number of its last object, 0 when empty
    size_t pick_begin, pick_end;  // its objects in m_PickOrder
  };
  void InvalidateOrder() { m_OrderBuilt = false; }
  bool OrderMatchesFields() const;
  void BuildOrder();
  void RefreshOrder() {
    if (!OrderMatchesFields()) BuildOrder();
  }
  // Fills m_Drawn and m_Flying from the draw order for the taken fields;
  // false, with nothing drawn, when an object's key has changed.
  bool CollectDrawn(const TGameRef& wanted, float scale);
  std::vector<OrderEntry> m_DrawOrder;  // every field, by key, equal keys in walk order
  std::vector<OrderEntry> m_PickOrder;  // by field, then as m_DrawOrder
  std::vector<OrderField> m_OrderFields;
  bool m_OrderBuilt = false;
  std::vector<char> m_FieldTaken;
  // The drawing pass's own lists (only their storage outlives a call).
  std::vector<CWorldObject*> m_Drawn;
  std::vector<std::pair<std::uint32_t, CWorldObject*>> m_Flying;

  // Detached objects that left the pending set since the last Update: still
  // drawn with the pending ones until then.
  WorldObjectPtrSet m_LeftPending;
  // While Update walks the objects: those destroyed meanwhile, not to be called.
  bool m_Walking = false;
  std::vector<const CWorldObject*> m_DestroyedInWalk;
  VfsFileReader m_Files = kModuleVfs;
};

// One caption of the global-objects panel.
struct TGlobalObjectCaption {
  std::string name;
  std::u16string name_render;
  std::unique_ptr<engBitmapFont> font;
  float pos_x = 0.0f;
  float pos_y = 0.0f;
  int count = 0;

  TGlobalObjectCaption();
  ~TGlobalObjectCaption();
  TGlobalObjectCaption(TGlobalObjectCaption&&) noexcept;
  TGlobalObjectCaption& operator=(TGlobalObjectCaption&&) noexcept;
  // Deletes the font and empties both texts.
  void Release();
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
