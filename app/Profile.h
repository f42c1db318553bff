// One player's record: name, rank, options block, progress and score.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/Progress.h"

// The options block, exchanged as a whole by the settings dialog.
struct TProfileOptions {
  int32_t music_volume = 0;
  int32_t sound_volume = 0;
  uint8_t full_screen = 0;
  uint8_t system_cursor = 0;
  uint8_t relax_mode = 0;
  uint8_t play_back = 0;
  int32_t puzzle_style = 0;
  uint8_t puzzle_show_image = 1;
  uint8_t puzzle_show_picture = 1;
  uint8_t puzzle_show_cells = 1;
  uint8_t puzzle_option_4 = 1;
  int32_t match3_mode = 0;
  uint8_t inventory_opened = 0;
  uint8_t wide_screen = 0;
  int32_t difficulty = 0;
  uint8_t difficulty_flag_1 = 1;
  uint8_t difficulty_flag_2 = 1;
  float factor_1 = 1.0f;
  float factor_2 = 1.0f;
  uint8_t skip_allowed = 1;
  uint8_t hint_allowed = 1;
  uint8_t tutorial_enabled = 1;
};

struct TProfile {
  std::u16string name;
  std::string rank_name;
  TProfileOptions options;
  TProgress progress;
  int32_t score = 0;

  // Sets both names, takes the option defaults and writes the .prf (a failed
  // write is logged; the profile still exists). False when either is null.
  [[nodiscard]] bool Create(const char16_t* profileName, const char* rankName);

  // Volumes, screen and cursor choices of a new or re-read profile: those of
  // the current profile, or the game parameters' defaults when none is current.
  void InitOptions();

  // Writes "<name>/<name>.prf" in the Profiles folder through the crash-safe
  // writer, creating the folder first. False (logged) when it cannot be
  // written, the name is no plain folder name or its folder is a link; false
  // silently while no Profiles folder is known.
  [[nodiscard]] bool WritePrf() const;
  // Reads a .prf: the option defaults first, then name, rank name and the
  // options in the file; the stored rank name is kept. The file is then
  // rewritten complete. False when the file is missing, or refused (logged)
  // for its size or a damaged length; the profile is then unchanged but for
  // its option defaults.
  [[nodiscard]] bool ReadPrf(const std::filesystem::path& path);

  std::string GetRankName() const { return rank_name; }
  // The rank of the highest threshold the score reaches; the name stays when
  // the score is below every threshold or there are no ranks.
  void UpdateRank();

  // Music volumes to the default-music and background-track channels (the
  // audible one gets music_volume, the other 0), resumes both while
  // g_ResumeMusicPending is set, the sound volume to the effects, and the
  // cursor choice (1, the system cursor, or 0) to the cursor set.
  void ApplyOptions();
  // Takes the whole block, then ApplyOptions.
  void SetOptions(const TProfileOptions& newOptions);
  // Stores music_volume and sets the two music channels; nothing is resumed
  // or written.
  void SetMusicVolume(int volume);
  // Hands the volume to the effects only; the caller stores sound_volume.
  void SetSoundVolume(int volume);

  // Deletes the profile's folder in the Profiles folder.
  void DeleteFolder() const;
};

// Set by the main menu when it starts: the next ApplyOptions after the sound
// table is loaded resumes the music, which starts paused.
extern bool g_ResumeMusicPending;
