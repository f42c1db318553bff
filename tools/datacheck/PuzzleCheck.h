// The puzzle mini-games' descriptions as datacheck reads them: each read
// through the template games' description load, with the names it gives to
// pictures, sounds and effects, and the rules of the game of its type code
// that the description breaks.
#pragma once

#include <string>
#include <vector>

// A name a description element gives, for the caller to look up.
struct TPuzzleName {
  std::string element;  // "Sprite 3 <States>"
  std::string name;
};

struct TPuzzleCheck {
  bool read = false;  // the description file was there and read
  std::vector<TPuzzleName> pictures, sounds, effects;
  // Broken rules: the element and what is wrong.
  std::vector<std::pair<std::string, std::string>> faults;
};

// Whether the game type code is a puzzle whose record's path is a "TWordsDesc"
// description these rules know.
bool IsCheckedPuzzleType(int gameType);

// Reads the description at path (data name) and checks it for the game type.
TPuzzleCheck CheckPuzzleDescription(const std::string& path, int gameType);
