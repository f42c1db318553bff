#include "world/MovieWorldObject.h"

#include "media/LayeredMovieLibrary.h"

CMovieWorldObject::~CMovieWorldObject() {
  g_LayeredMovieLibrary.Release(movie);
  movie = nullptr;
}

bool CMovieWorldObject::LoadByName(const char* name) {
  if (!name) return false;
  movie_name = name;
  movie = g_LayeredMovieLibrary.Acquire(name);
  if (!movie) return false;
  if (keep_playing) movie->SetFlags(CLayeredMovie::kRepeat);
  return true;
}
