// Effects a scene places in its three drawing layers: particle effects, or
// layered movies by the same record in a scene's movies file.
#pragma once

#include <string>
#include <vector>

#include "xml/SoundDesc.h"
#include "xml/XmlBinding.h"

class CLayeredMovie;

inline constexpr const char* kSceneParticlesRoot = "ParticlesScene";
inline constexpr const char* kSceneMoviesRoot = "MoviesScene";
inline constexpr const char* kAuthorizeParticlesFile = "Data/Scripts/Scenes/AuthorizeParticles.xml";
inline constexpr const char* kAuthorizeMoviesFile = "Data/Scripts/Scenes/AuthorizeMovies.xml";

struct TMagicParticleDescStruct {
  std::string name;
  int emitter_id = -1;
  CLayeredMovie* movie_instance = nullptr;  // released through the movie library
  engVector position;
  bool loop = true;
  float period_time_min_limit = 0.0f;
  float period_time_max_limit = 0.0f;
  // The emitter died and the restart pause runs.
  bool waiting = false;
  float wait_time = 0.0f;
  TSoundDesc sound;

  bool operator==(const TMagicParticleDescStruct&) const = default;

  static void BindMembers(MemberTiXmlBinding<TMagicParticleDescStruct>& b) {
    b.Optional("name", &TMagicParticleDescStruct::name);
    b.Optional("position", &TMagicParticleDescStruct::position);
    b.Optional("loop", &TMagicParticleDescStruct::loop);
    b.Optional("period_time_min_limit", &TMagicParticleDescStruct::period_time_min_limit);
    b.Optional("period_time_max_limit", &TMagicParticleDescStruct::period_time_max_limit);
    b.Optional("sound", &TMagicParticleDescStruct::sound);
  }

  // One frame of the restart cycle: advances the sound; when the emitter has
  // died, stops the sound at once and draws a pause; when the pause has run
  // out, starts the sound again and answers true, and the caller starts the
  // emitter again.
  bool AdvanceRestart(float dt, bool emitter_alive);
};

struct TSceneMagicParticles {
  std::vector<TMagicParticleDescStruct> lower_layer;
  std::vector<TMagicParticleDescStruct> middle_layer;
  std::vector<TMagicParticleDescStruct> upper_layer;

  bool operator==(const TSceneMagicParticles&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSceneMagicParticles>& b) {
    b.Optional("lower_layer", &TSceneMagicParticles::lower_layer);
    b.Optional("middle_layer", &TSceneMagicParticles::middle_layer);
    b.Optional("upper_layer", &TSceneMagicParticles::upper_layer);
  }
};
