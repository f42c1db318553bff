// The sounds the scenes play at the current player's volumes: interface
// sounds, and a movie's own music in place of the background track.
#pragma once

#include <string>

// With a current profile: the sound once, at its sound_volume, on a fresh
// channel. Nothing without a profile.
void PlayProfileSound(const char* name);

// The movie music becomes the background track: the default music goes
// quiet, the track plays once at the profile's music_volume and is kept as
// the track the music thread plays.
void PlayMovieMusic(const std::string& name);

// Back to the default music: the background track stops.
void EndMovieMusic();
