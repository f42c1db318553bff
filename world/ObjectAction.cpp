/*
 * Holds the action names and finds the first of them that occurs anywhere in a text.
 */
#include "world/ObjectAction.h"

// The order must match EObjectAction, because the found index is compared with its values.
// "ClickToInventory" gives 0, as ToInventory stands before Click here.
const std::array<std::string_view, kObjectActionCount> g_ObjectActionNames = {
    "ToInventory",      "Click",    "ActiveAny",    "ActiveDrag",         "DialogActive",
    "PersDialog",       "GroupObj", "AutoPlayGame", "CombineObjOnCreate", "NextLocationStart",
    "SwapSpriteStates", "WaitTime", "MoviePlay",    "ScrollToBackScreen", "AviPlay",
    "CreatePalette",    "ToBrush",  "ToPaint",
};

int FindObjectActionIndex(std::string_view text) {
  for (int i = 0; i < kObjectActionCount; ++i)
    if (text.find(g_ObjectActionNames[static_cast<size_t>(i)]) != std::string_view::npos) return i;
  return -1;
}
