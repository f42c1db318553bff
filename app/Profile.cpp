/*
 * Fills five of the options from the current profile or the game parameters; the others, such as
 * difficulty and tutorial, keep their values.
 */
#include "app/Profile.h"

#include "app/ProfileManager.h"
#include "xml/GameParams.h"

void TProfile::InitOptions() {
  // GetCurrentProfile falls back to the first stored profile, so the defaults below serve only
  // while none is stored.
  if (const TProfile* current = g_ProfileManager.GetCurrentProfile()) {
    // Copy first: the current profile may be this one.
    const TProfileOptions from = current->options;
    options.music_volume = from.music_volume;
    options.sound_volume = from.sound_volume;
    options.full_screen = from.full_screen;
    options.system_cursor = from.system_cursor;
    options.wide_screen = from.wide_screen;
    return;
  }
  const TDefSettings& defaults = g_GameParams.default_settings;
  options.music_volume = defaults.music_volume;
  options.sound_volume = defaults.sound_volume;
  options.full_screen = defaults.full_screen;
  options.system_cursor = defaults.custom_cursor;
  options.wide_screen = defaults.wide_screen;
}
