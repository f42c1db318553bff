// The story steps a game record's game_behavior lists, in the order the
// controller runs them around the play of a game.
#pragma once

#include <array>
#include <string_view>

enum EStoryStep {
  STEP_NONE = -1,
  STEP_DIALOG_BEFORE = 0,
  STEP_COMICS = 1,
  STEP_COMICS_GLOBAL = 2,
  STEP_GLOBAL_MAP = 3,
  STEP_GAME = 4,
  STEP_DIALOG_AFTER = 5,
  STEP_DIALOG_AFTER_GLOBAL = 6,
};

// The names game_behavior uses, by step value.
inline constexpr std::array<std::string_view, 7> g_StoryStepNames = {
    "dialog_before", "comics",       "comics_global",      "global_map",
    "game",          "dialog_after", "dialog_after_global"};
