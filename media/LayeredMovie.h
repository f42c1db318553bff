// One running layered movie, shared by every owner that acquired its name:
// layers of sprites, animations, particle effects, video and sound that show
// up after a delay, fade in, live, fade out and move, rotate and scale on
// timed tracks. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/Vector.h"
#include "media/MovieLayer.h"

struct TTamselMovie;

class CLayeredMovie {
 public:
  // Bit of the flags: the movie restarts by itself after its end.
  static constexpr int kRepeat = 1;

  CLayeredMovie();
  // Gives back every layer's media.
  ~CLayeredMovie();
  CLayeredMovie(const CLayeredMovie&) = delete;
  CLayeredMovie& operator=(const CLayeredMovie&) = delete;

  void SetFlags(int bits) { flags |= bits; }
  // From the start: not ended, full alpha, every layer waiting at its initial
  // place. With rebuild the layers are made anew from the description (the
  // old ones' media given back first). Videos, emitters and sounds keep
  // running. Nothing without a description.
  void Restart(bool rebuild);
  // Once per frame: the simple update when the game parameter
  // last_movie_system is set, else the tracks update.
  void Update(float dt);
  // Actions one at a time at their speeds; no sound, no video.
  void UpdateSimple(float dt);
  // Actions on a track per kind, each over its duration; sounds and videos.
  void UpdateTracks(float dt);
  // Draws the enabled layers, first at the back: positions shifted by the
  // offset, animation and particle positions scaled by the layer's scale
  // times the outer scale before the shift; alpha at most the alpha limit.
  void Render(const engVector* offset, const float* scale);
  // Ends the first stage whose video has not stopped and moves every layer's
  // clock to the next stage. False, with nothing changed, when every video
  // has stopped.
  bool SkipStage();
  // Makes missing animation instances and opens the files of layers whose
  // video is not playing (without starting them).
  void PrepareLayers();
  // Gives back every layer's media and empties the layers.
  void ClearLayers();

  std::string name;
  int use_count = 1;
  const TTamselMovie* description = nullptr;  // in the library's map
  std::vector<TMovieLayer> layers;
  int flags = 0;
  bool ended = false;
  float life_time = 0.0f;
  bool fast_stop = false;
  float movie_time = 0.0f;
  float movie_alpha = 255.0f;
  // Owners lower it to fade the movie out.
  int alpha_limit = 255;

 private:
  // The steps both modes share before the layers; false when the movie is
  // not updated at all.
  bool AdvanceMovie(float dt);
  void UpdateSimpleLayer(TMovieLayer& layer, float dt);
  // Updates one layer; true when its video has stopped and the next layer
  // has no video, which ends the movie.
  bool UpdateTracksLayer(size_t index, float dt);
  void ActTracks(TMovieLayer& layer, float dt);
};
