// Rooms of the global map: their map points (sub-locations), the points'
// looks by state and the transitions between rooms, with the two loaders of
// the room files ("Room": one room; "map": a location's list of rooms).
#pragma once

#include <string>
#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/XmlBinding.h"

class engQuadSprite;
class engBitmapFont;

// A way from one room to another (items "tranisition", spelled so in the
// data files).
struct TTransitionGlobalMap {
  std::string particle;
  std::string particle_runtime;  // runtime
  engVector position;
  float click_radius = 0.0f;
  int dst_room = -1;
  int runtime_value = 0;  // runtime
  std::string sprite_select;
  engVector sprite_position;
  bool enabled = true;    // runtime: every spot of the destination room is open
  int runtime_state = 0;  // runtime
  engQuadSprite* sprite_select_handle = nullptr;  // runtime

  bool operator==(const TTransitionGlobalMap&) const = default;

  static void BindMembers(MemberTiXmlBinding<TTransitionGlobalMap>& b) {
    b.Optional("particle", &TTransitionGlobalMap::particle);
    b.Optional("position", &TTransitionGlobalMap::position);
    b.Optional("click_radius", &TTransitionGlobalMap::click_radius);
    b.Optional("dst_room", &TTransitionGlobalMap::dst_room);
    b.Optional("sprite_select", &TTransitionGlobalMap::sprite_select);
    b.Optional("sprite_position", &TTransitionGlobalMap::sprite_position);
  }
};

// Sprite and font of a map point in one of its states; resolved when the
// map is built.
struct TStateGlobalSub {
  std::string sprite;
  engQuadSprite* sprite_handle = nullptr;  // runtime
  std::string font;
  engBitmapFont* font_handle = nullptr;  // runtime

  bool operator==(const TStateGlobalSub&) const = default;

  static void BindMembers(MemberTiXmlBinding<TStateGlobalSub>& b) {
    b.Optional("sprite", &TStateGlobalSub::sprite);
    b.Optional("font", &TStateGlobalSub::font);
  }
};

// One map point of a room (items "sub").
struct TGlobalMapSub {
  int n = -1;
  std::string name;
  TStateGlobalSub state_general;
  TStateGlobalSub state_over;
  TStateGlobalSub state_inactive;
  TStateGlobalSub state_no_finished;
  engVector position;
  engVector text_position;
  // Set by the map dialogs from the player's progress.
  bool available = false;     // runtime: its dependencies hold
  bool state_flag_2 = false;  // runtime
  bool emotion_ok = true;     // runtime: no emotion bound failed
  bool finished = false;      // runtime
  TRECT rect;                 // zeros until read, so a file without it gives a known area
  std::string default_name_desc;
  std::string disable_text;
  std::string disable_caption;
  std::string finish_caption;
  std::string finish_text;
  bool runtime_flag = false;  // runtime
  TTransitionGlobalMap transition;
  int sub_location = -1;
  int start_game = -1;

  bool operator==(const TGlobalMapSub&) const = default;

  static void BindMembers(MemberTiXmlBinding<TGlobalMapSub>& b) {
    b.Optional("name", &TGlobalMapSub::name);
    b.Optional("sub_location", &TGlobalMapSub::sub_location);
    b.Optional("start_game", &TGlobalMapSub::start_game);
    b.Optional("default_name_desc", &TGlobalMapSub::default_name_desc);
    b.Optional("n", &TGlobalMapSub::n);
    b.Optional("state_general", &TGlobalMapSub::state_general);
    b.Optional("state_over", &TGlobalMapSub::state_over);
    b.Optional("state_inactive", &TGlobalMapSub::state_inactive);
    b.Optional("state_no_finished", &TGlobalMapSub::state_no_finished);
    b.Optional("position", &TGlobalMapSub::position);
    b.Optional("text_position", &TGlobalMapSub::text_position);
    b.Optional("rect", &TGlobalMapSub::rect);
    b.Optional("disable_caption", &TGlobalMapSub::disable_caption);
    b.Optional("disable_text", &TGlobalMapSub::disable_text);
    b.Optional("finish_caption", &TGlobalMapSub::finish_caption);
    b.Optional("finish_text", &TGlobalMapSub::finish_text);
    b.Optional("transition", &TGlobalMapSub::transition);
  }
};

// One room (items "room"; also the root "Room" of the locations map file).
struct TGlobalMapDesc {
  std::string back_sprite;
  std::string map_desc;
  int runtime_value = 0;  // runtime
  std::vector<TGlobalMapSub> location;
  int room_id = -1;
  std::vector<TTransitionGlobalMap> transitions;

  bool operator==(const TGlobalMapDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TGlobalMapDesc>& b) {
    b.Optional("room_id", &TGlobalMapDesc::room_id);
    b.Optional("transitions", &TGlobalMapDesc::transitions);
    b.Optional("map_desc", &TGlobalMapDesc::map_desc);
    b.Optional("back_sprite", &TGlobalMapDesc::back_sprite);
    b.Optional("location", &TGlobalMapDesc::location);
  }
};

// A location's rooms (root "map" of its "Global_Map.xml").
struct TGlobalRoomDesc {
  std::vector<TGlobalMapDesc> Rooms;

  bool operator==(const TGlobalRoomDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TGlobalRoomDesc>& b) {
    b.Optional("Rooms", &TGlobalRoomDesc::Rooms);
  }
};

inline constexpr const char* kGlobalMapLocationsPath = "Data/Maps/Global_Map_Locations.xml";

// Read from disk, else from the virtual file system. False, with out
// untouched, for a null path, a file found nowhere, a document without a
// root or a root not named exactly "Room" (resp. "map"); false too when a
// member failed, with out keeping what was read. True for a whole record.
[[nodiscard]] bool LoadGlobalMapLocations(TGlobalMapDesc* out, const char* path,
                                          const VfsFileReader& vfs = kModuleVfs);
[[nodiscard]] bool LoadGlobalRoomDesc(TGlobalRoomDesc* out, const char* path,
                                      const VfsFileReader& vfs = kModuleVfs);
