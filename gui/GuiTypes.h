// The control types an interface file names by "type", and the five GUI
// layers, one per kind of scene.
#pragma once

enum EGuiType {
  GT_NONE = -1,
  GT_BACKGROUND = 0,
  GT_BUTTON = 1,
  GT_DIALOG = 2,
  GT_CHECKBOX = 3,
  GT_STATUSCHECK = 4,
  GT_TEXT = 5,
  GT_LISTBOX = 6,
  GT_EDIT = 7,
  GT_RICHTEXT = 8,
  GT_MULTIELEMENT = 9,
  GT_PALETTE = 10,
};
inline constexpr int kGuiTypeCount = 11;

// The type names, indexed by EGuiType.
extern const char* const g_GuiTypeNames[kGuiTypeCount];

enum EGuiLayer {
  GL_NONE = -1,
  GL_BASE_GAME = 0,  // the stand-alone mini-game scene
  GL_MAIN_MENU = 1,
  GL_HIDING = 2,  // the hidden-object scene of the story
  GL_SPLASH = 3,
  GL_INTRO = 4,
};
inline constexpr int kGuiLayerCount = 5;

// The layer files, indexed by EGuiLayer.
extern const char* const g_GuiLayerFiles[kGuiLayerCount];
