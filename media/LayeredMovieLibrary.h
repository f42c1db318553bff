// The layered movies by name: the declared movies and their descriptions,
// read at start-up, and the running movies, handed out shared and counted.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "media/LayeredMovie.h"
#include "xml/TamselMovie.h"

class CLayeredMovieLibrary {
 public:
  // Loads "Data/Scripts/Objects/Tamsel_Movie/Declared.xml".
  void Init();
  // Reads the list of declared movies (root "Movies"; disk first, then the
  // virtual file system) and each movie's file (root "Scene"); a movie file
  // that cannot be read or has another root is skipped and logged, a later
  // duplicate name replaces an earlier one. False, logged, when the list
  // cannot be read or has another root.
  [[nodiscard]] bool Load(const char* path);
  // Declares a movie under a name (replacing an earlier one).
  void AddDescription(const std::string& name, const TTamselMovie& movie);

  // Null for an empty or undeclared name; otherwise the running movie of the
  // name with its use count raised, or a new one, restarted and built.
  [[nodiscard]] CLayeredMovie* Acquire(const char* name);
  // Lowers the use count; the last release destroys the movie.
  void Release(CLayeredMovie* movie);
  void ReleaseByName(const std::string& name);
  CLayeredMovie* FindInstance(const std::string& name) const;

  const TMovieDescStr& Declared() const { return m_Declared; }

  // Forgets every running movie and description.
  void Clear();

 private:
  TMovieDescStr m_Declared;
  std::map<std::string, TTamselMovie> m_Descriptions;
  std::map<std::string, std::unique_ptr<CLayeredMovie>> m_Running;
};

extern CLayeredMovieLibrary g_LayeredMovieLibrary;
