// What clicking or using an object in a given state does: the action kinds
// and the search of a state's mode text for one of them.
#pragma once

#include <array>
#include <string_view>

// Values are positions in g_ObjectActionNames; -1 means no action.
enum class EObjectAction : int {
  ToInventory = 0,
  Click,
  ActiveAny,
  ActiveDrag,
  DialogActive,
  PersDialog,
  GroupObj,
  AutoPlayGame,
  CombineObjOnCreate,
  NextLocationStart,
  SwapSpriteStates,
  WaitTime,
  MoviePlay,
  ScrollToBackScreen,
  AviPlay,
  CreatePalette,
  ToBrush,
  ToPaint,
};

inline constexpr int kObjectActionCount = 18;

extern const std::array<std::string_view, kObjectActionCount> g_ObjectActionNames;

// The first action of the table whose name occurs in text (case-sensitive),
// in table order, not in text order; -1 when none does.
int FindObjectActionIndex(std::string_view text);
