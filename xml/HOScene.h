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

class CBaseGame;
class CWorldObject;
struct THidingObjectDesc;

inline constexpr const char* kSceneRoot = "Scene";
// The stand-alone mini-game host's working copy of its scene; kept in the
// per-user folder (see UserSceneFilePath).
inline constexpr const char* kMiniGameSceneCopy = "game.xml";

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

  // Fills the record from a live object; nothing for null.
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

// Parses a saved scene text and creates its objects for the game. False, with
// nothing created, for a null or unparsable text, a root other than "Scene"
// or a field list that does not read whole, so the caller loads the game
// fresh instead of restoring an empty scene.
bool LoadSceneFromText(const char* text, CBaseGame* owner);
// Reads a scene file (disk, else the virtual file system) and creates its
// objects for the game (null: objects without a game).
bool LoadSceneFile(const char* path, CBaseGame* owner, const VfsFileReader& vfs = kModuleVfs);
// New texts owned by the caller; false only for a null out.
bool WriteEmptySceneText(std::unique_ptr<char[]>* out);
bool SaveSceneToText(std::unique_ptr<char[]>* out, CBaseGame* owner);
// Writes the objects of the fields without a game to the data file at path.
bool SaveSceneFile(const char* path);

// The path of a scene file of that plain name in the per-user folder; empty
// for a name that is not a plain file name.
std::string UserSceneFilePath(std::string_view fileName);
// SaveSceneFile and LoadSceneFile for a scene file of the per-user folder.
bool SaveUserSceneFile(const char* fileName);
bool LoadUserSceneFile(const char* fileName, CBaseGame* owner);

// Appends one record per registry field of exactly that owner (null: the
// fields without one), in ascending id.
void CaptureGameWorldObjects(std::vector<TWorldField>& out, CBaseGame* owner);
// Creates the scene's fields and objects in the registry, or, with a scene
// hand-over pending, passes the outgoing game's fields to the incoming one.
void CreateWorldObjectsFromScene(const THOScene& scene, CBaseGame* owner);
