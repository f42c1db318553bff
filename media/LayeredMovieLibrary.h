// The layered movies by name: their descriptions and the running movies,
// handed out shared and counted. Descriptions are added one by one.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "media/LayeredMovie.h"
#include "xml/TamselMovie.h"

class CLayeredMovieLibrary {
 public:
  // Declares a movie under a name (replacing an earlier one).
  void AddDescription(const std::string& name, const TTamselMovie& movie);

  // Null for an empty or undeclared name; otherwise the running movie of the
  // name, its use count raised, or a new one.
  [[nodiscard]] CLayeredMovie* Acquire(const char* name);
  // Lowers the use count; the last release destroys the movie.
  void Release(CLayeredMovie* movie);
  void ReleaseByName(const std::string& name);
  CLayeredMovie* FindInstance(const std::string& name) const;

  // Forgets every description and running movie.
  void Clear();

 private:
  std::map<std::string, TTamselMovie> m_Descriptions;
  std::map<std::string, std::unique_ptr<CLayeredMovie>> m_Running;
};

extern CLayeredMovieLibrary g_LayeredMovieLibrary;
