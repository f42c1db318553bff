// The puzzle mini-games' descriptions as datacheck reads them: each read
// through the template games' description load, with the names it gives to
// pictures, sounds and effects, and the rules of the game of its type code
// that the description breaks (the palette flower's against the HUD's
// palette description).
#pragma once

#include <string>
#include <vector>

#include "PicturePixels.h"

// A name a description element gives, for the caller to look up.
struct TPuzzleName {
  std::string element;  // "Sprite 3 <States>"
  std::string name;
};

struct TPaletteDesc;

struct TPuzzleCheck {
  bool read = false;  // the description file was there and read
  // Pictures of the location's object resources, and those of its own
  // resources (the mask overlay).
  std::vector<TPuzzleName> pictures, locationPictures;
  std::vector<TPuzzleName> sounds, effects;
  // Pictures the game places by their top-left corner: their hot spot must be
  // there.
  std::vector<TPuzzleName> cornerPictures;
  // Broken rules: the element and what is wrong.
  std::vector<std::pair<std::string, std::string>> faults;
};

// Whether the game type code is a puzzle whose record's path is a "TWordsDesc"
// description these rules know.
bool IsCheckedPuzzleType(int gameType);

// Reads the description at path (data name) and checks it for the game type;
// palette is the HUD's palette description, null when there is none;
// pictures gives the pixels of the location's object sprites (rules on
// pixels are left out without it).
TPuzzleCheck CheckPuzzleDescription(const std::string& path, int gameType,
                                    const TPaletteDesc* palette = nullptr,
                                    const TPictureLookup& pictures = {});
