// One player's record: name, rank, options block, progress and score.
#pragma once

#include <cstdint>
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

  // Volumes, screen and cursor choices of a new or re-read profile: those of
  // the current profile, or the game parameters' defaults when none is current.
  void InitOptions();
};
