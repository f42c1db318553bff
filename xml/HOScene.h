// Scene documents: the fields of a scene with the placements of their world
// objects, read from files and saved texts into the world-object registry
// and written back from it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/XmlBinding.h"

class CWorldGame;
class CWorldObject;
struct THidingObjectDesc;

inline constexpr const char* kSceneRoot = "Scene";

// One object placement.
struct THOObject {
  // The description of the object it was captured from; never stored.
  const THidingObjectDesc* description = nullptr;
  std::string name;
  int click_type = 0;
  int sub_object = 0;
  int layer = 0;
  bool loop = false;
  engVector position;
  float rotation = 0.0f;
  bool hide = false;
  int type = -1;
  float anim_idle = 0.0f;
  float anim_begin = 0.0f;
  int hide_type = 0;
  int receiver_mutex = 0;
  int combi_mutex = 0;
  int hide_mutex_secret = 0;
  int hide_object_mutex = 0;
  float time_secret_last = 0.0f;
  int bonus_score = 0;
  std::string inventory_obj;
  bool manual_render = false;
  bool under_gui = false;
  int current_state = 0;
  bool disable = false;

  bool operator==(const THOObject&) const = default;

  static void BindMembers(MemberTiXmlBinding<THOObject>& b) {
    b.Required("name", &THOObject::name);
    b.Optional("click_type", &THOObject::click_type);
    b.Optional("sub_object", &THOObject::sub_object);
    b.Optional("layer", &THOObject::layer);
    b.Optional("loop", &THOObject::loop);
    b.Required("position", &THOObject::position);
    b.Required("rotation", &THOObject::rotation);
    b.Required("hide", &THOObject::hide);
    b.Required("type", &THOObject::type);
    b.Optional("anim_idle", &THOObject::anim_idle);
    b.Optional("anim_begin", &THOObject::anim_begin);
    b.Optional("hide_type", &THOObject::hide_type);
    b.Optional("receiver_mutex", &THOObject::receiver_mutex);
    b.Optional("combi_mutex", &THOObject::combi_mutex);
    b.Optional("hide_mutex_secret", &THOObject::hide_mutex_secret);
    b.Optional("hide_object_mutex", &THOObject::hide_object_mutex);
    b.Optional("time_secret_last", &THOObject::time_secret_last);
    b.Optional("bonus_score", &THOObject::bonus_score);
    b.Optional("inventory_obj", &THOObject::inventory_obj);
    b.Optional("manual_render", &THOObject::manual_render);
    b.Optional("under_gui", &THOObject::under_gui);
    b.Optional("current_state", &THOObject::current_state);
    b.Optional("disable", &THOObject::disable);
  }

  // Fills the record from a live object; nothing for null. Defined with the
  // world objects it reads (world/SceneWorldObjects.cpp).
  void CaptureFrom(CWorldObject* object);
};

// One field of a scene.
struct TWorldField {
  int index = -1;
  TRECT rect;
  std::vector<THOObject> objects;

  bool operator==(const TWorldField&) const = default;

  static void BindMembers(MemberTiXmlBinding<TWorldField>& b) {
    b.Required("index", &TWorldField::index);
    b.Required("rect", &TWorldField::rect);
    b.Optional("objects", &TWorldField::objects);
  }
};

// The document record under the root "Scene".
struct THOScene {
  std::vector<TWorldField> fields;

  bool operator==(const THOScene&) const = default;

  static void BindMembers(MemberTiXmlBinding<THOScene>& b) {
    b.Required("fields", &THOScene::fields);
  }
};

// What the scene documents need of the world-object registry, which installs
// itself (world/SceneWorldObjects.h). With none installed, loading creates
// nothing and capturing finds no fields.
class ISceneWorld {
 public:
  virtual ~ISceneWorld() = default;
  // Appends one record per registry field of exactly that owner (null: the
  // fields without one), in ascending id.
  virtual void CaptureFields(std::vector<TWorldField>& out, CWorldGame* owner) = 0;
  // Creates the scene's fields and objects in the registry.
  virtual void CreateObjects(const THOScene& scene, CWorldGame* owner) = 0;
};

// Installs the registry the documents read and fill; null removes it.
void SetSceneWorld(ISceneWorld* world);

// Parses a saved scene text and creates its objects for the game. False, with
// nothing created, for a null or unparsable text, a root other than "Scene"
// or a field list that does not read whole, so the caller loads the game
// fresh instead of restoring an empty scene.
[[nodiscard]] bool LoadSceneFromText(const char* text, CWorldGame* owner);
// Reads a scene file (disk, else the virtual file system) and creates its
// objects for the game (null: objects without a game).
[[nodiscard]] bool LoadSceneFile(const char* path, CWorldGame* owner,
                                 const VfsFileReader& vfs = kModuleVfs);
// The two readers that create nothing: a saved scene text, or a scene file
// (disk, else the virtual file system), read into scene. False, with scene
// emptied, for a null or unparsable text, a root other than "Scene", or a
// field list that does not read whole (a file is taken as far as it reads).
[[nodiscard]] bool ReadSceneText(const char* text, THOScene& scene);
[[nodiscard]] bool ReadSceneFile(const char* path, THOScene& scene,
                                 const VfsFileReader& vfs = kModuleVfs);
// New texts owned by the caller; false for a null out, and for a scene whose
// fields could not be written.
[[nodiscard]] bool WriteEmptySceneText(std::unique_ptr<char[]>* out);
[[nodiscard]] bool SaveSceneToText(std::unique_ptr<char[]>* out, CWorldGame* owner);
// Writes the objects of the fields without a game to the data file at path,
// as UTF-8 and whole through the crash-safe writer; nothing is written when a
// field cannot be.
[[nodiscard]] bool SaveSceneFile(const char* path);

// SaveSceneFile and LoadSceneFile for a file given by its real path rather
// than a data name (the per-user copies of scenes).
[[nodiscard]] bool SaveSceneFileAtPath(const std::string& path);
[[nodiscard]] bool LoadSceneFileAtPath(const std::string& path, CWorldGame* owner);
