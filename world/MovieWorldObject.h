// A world object that shows one layered movie found by name; it has no
// description of its own and answers an empty one.
#pragma once

#include <string>

#include "world/WorldObject.h"
#include "xml/HidingObjectDesc.h"

class CLayeredMovie;

class CMovieWorldObject : public CWorldObject {
 public:
  ~CMovieWorldObject() override;

  // False for null or a name the movie library does not declare.
  [[nodiscard]] bool LoadByName(const char* name) override;
  [[nodiscard]] bool LoadFromDescription(THidingObjectDesc*) override { return false; }
  // Clears the movie's layers and returns it to the library.
  void ReleaseStates() override;
  // The movie at the position, without scale.
  void Render() override;
  // Advances the movie; the base update does not run.
  void Update(float dt) override;
  bool HitTest(float, float) override { return false; }
  THidingObjectDesc* GetDescription() override { return &own_description; }
  void GetMovieName(std::string& out) const override { out = movie_name; }

  CLayeredMovie* movie = nullptr;
  THidingObjectDesc own_description;
  std::string movie_name;
  // Set from the scene's loop flag before loading: the movie keeps going after its end.
  bool keep_playing = false;
};
