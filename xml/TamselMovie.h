// Layered movie descriptions: the list of declared movies and one movie file
// with its layers and their timed moves, rotations and scalings.
#pragma once

#include <string>
#include <vector>

#include "xml/SoundDesc.h"
#include "xml/XmlBinding.h"

inline constexpr const char* kMovieListFile = "Data/Scripts/Objects/Tamsel_Movie/Declared.xml";
inline constexpr const char* kMovieListRoot = "Movies";
inline constexpr const char* kMovieFileRoot = "Scene";

// One entry of the declared list. Name has to come before Dir in the file; the other way round
// neither is taken and both stay empty.
struct TMovieDesc {
  std::string Name;
  std::string Dir;

  bool operator==(const TMovieDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TMovieDesc>& b) {
    b.Required("Name", &TMovieDesc::Name);
    b.Required("Dir", &TMovieDesc::Dir);
  }
};

// Each child of Movies_array becomes one entry whatever its element name, and the "size" attribute
// is not used to limit or check the list.
struct TMovieDescStr {
  std::vector<TMovieDesc> Movies_array;

  bool operator==(const TMovieDescStr&) const = default;

  static void BindMembers(MemberTiXmlBinding<TMovieDescStr>& b) {
    b.Required("Movies_array", &TMovieDescStr::Movies_array);
  }
};

// One timed change of a layer. An omitted rotation or scale reads as 0, exactly like a written 0,
// so the value alone does not show whether the tag was there.
struct TAffineBehavior {
  float on_time = 0.0f;
  bool on_end_last_action = false;
  std::string type;
  float coeff = 0.0f;
  engVector move_position;
  float rotation = 0.0f;
  float scale = 0.0f;

  bool operator==(const TAffineBehavior&) const = default;

  static void BindMembers(MemberTiXmlBinding<TAffineBehavior>& b) {
    // The two optional timing tags belong before type. In a file with type first and on_time
    // second, type is taken, coeff then meets on_time and the walk stops, so on_time and coeff
    // both stay 0.
    b.Optional("on_time", &TAffineBehavior::on_time);
    b.Optional("on_end_last_action", &TAffineBehavior::on_end_last_action);
    b.Required("type", &TAffineBehavior::type);
    b.Required("coeff", &TAffineBehavior::coeff);
    b.Optional("move_position", &TAffineBehavior::move_position);
    b.Optional("rotation", &TAffineBehavior::rotation);
    b.Optional("scale", &TAffineBehavior::scale);
  }
};

struct TLayerMovie {
  std::string resource;
  engVector create_position;
  std::string particle;
  engVector create_fx_position;
  std::string animation;
  bool anim_loop = false;
  std::string movie_avi;
  engVector create_anim_position;
  bool hot_spot = false;
  bool hot_spot_full = false;
  float enable_time = 0.0f;
  float life_time = 0.0f;
  float alpha_enable_coeff = 100.0f;
  float alpha_disable_coeff = 100.0f;
  float max_alpha = 255.0f;
  bool loop = false;
  std::vector<TAffineBehavior> affine_behavior;
  // Carries its playing state next to the bound members, so the defaulted comparison sees it too:
  // once started, the sound makes this layer differ from a freshly read copy.
  TSoundDesc sound;

  bool operator==(const TLayerMovie&) const = default;

  static void BindMembers(MemberTiXmlBinding<TLayerMovie>& b) {
    b.Optional("resource", &TLayerMovie::resource);
    b.Optional("create_position", &TLayerMovie::create_position);
    b.Optional("particle", &TLayerMovie::particle);
    b.Optional("create_fx_position", &TLayerMovie::create_fx_position);
    b.Optional("animation", &TLayerMovie::animation);
    b.Optional("anim_loop", &TLayerMovie::anim_loop);
    b.Optional("movie_avi", &TLayerMovie::movie_avi);
    b.Optional("create_anim_position", &TLayerMovie::create_anim_position);
    // The first required tag, after eight optional ones. If the next child is something else, the
    // walk ends here and every later member keeps its default, such as life_time 0 and max_alpha
    // 255, even when its tag follows.
    b.Required("hot_spot", &TLayerMovie::hot_spot);
    b.Optional("hot_spot_full", &TLayerMovie::hot_spot_full);
    b.Required("enable_time", &TLayerMovie::enable_time);
    b.Required("life_time", &TLayerMovie::life_time);
    b.Required("alpha_enable_coeff", &TLayerMovie::alpha_enable_coeff);
    b.Required("alpha_disable_coeff", &TLayerMovie::alpha_disable_coeff);
    b.Required("max_alpha", &TLayerMovie::max_alpha);
    b.Optional("loop", &TLayerMovie::loop);
    b.Optional("affine_behavior", &TLayerMovie::affine_behavior);
    // The sound's own loop tag sits inside this element, so it does not clash with the layer's
    // loop bound above.
    b.Optional("sound", &TLayerMovie::sound);
  }
};

// One movie file.
struct TTamselMovie {
  float life_time = 0.0f;
  bool fast_stop = false;
  std::vector<TLayerMovie> Layers;

  bool operator==(const TTamselMovie&) const = default;

  static void BindMembers(MemberTiXmlBinding<TTamselMovie>& b) {
    b.Required("life_time", &TTamselMovie::life_time);
    b.Optional("fast_stop", &TTamselMovie::fast_stop);
    b.Required("Layers", &TTamselMovie::Layers);
  }
};
