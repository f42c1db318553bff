/*
 * Shows one layered movie borrowed from the shared library: LoadByName acquires it, Render and
 * Update pass frames on to it, and ReleaseStates gives it back. Without a movie the frame calls do
 * nothing.
 */
#include "world/MovieWorldObject.h"

#include "media/LayeredMovieLibrary.h"

// The movie goes back to the library with the object.
CMovieWorldObject::~CMovieWorldObject() { CMovieWorldObject::ReleaseStates(); }

bool CMovieWorldObject::LoadByName(const char* name) {
  if (!name) return false;
  movie_name = name;
  movie = g_LayeredMovieLibrary.Acquire(name);
  if (!movie) return false;
  if (keep_playing) movie->SetFlags(CLayeredMovie::kRepeat);
  return true;
}

void CMovieWorldObject::ReleaseStates() {
  if (!movie) return;
  movie->ClearLayers();
  g_LayeredMovieLibrary.Release(movie);
  // Cleared so that the destructor's call after an explicit release does not return the movie
  // twice.
  movie = nullptr;
}

void CMovieWorldObject::Render() {
  if (movie) movie->Render(&position, nullptr);
}

void CMovieWorldObject::Update(float dt) {
  if (movie) movie->Update(dt);
}
