// The rules of the games that do not stand on the template's element list:
// the letter rows (their description, letter set and record parameters), the
// fifteen puzzle's board, the memory pairs' cards and the picture puzzle's
// board (WindowGameCheck.h); the faults are told by
// file and element, and the names the files give are handed back for the
// caller to look up.
#pragma once

#include <functional>
#include <string>
#include <vector>

class engResourceSet;
struct TGame;
struct THidingObjectDesc;

struct TObjectPuzzleName {
  std::string file, element, name;
  std::string script;  // for a sprite: the resource script it must be in
};

struct TObjectPuzzleFault {
  std::string file, element, message;
};

struct TObjectPuzzleCheck {
  // Sprites of a named script, sprites of the location's objects, sounds,
  // effects and animations the files give.
  std::vector<TObjectPuzzleName> sprites, locationSprites, sounds, effects, animations;
  std::vector<TObjectPuzzleFault> faults;
};

// The resource script of a name (null when it is missing, told by the
// caller) and the location's object description of a name (null for none).
using TScriptLookup = std::function<engResourceSet*(
    const std::string& file, const std::string& element, const std::string& script)>;
using TObjectLookup = std::function<const THidingObjectDesc*(const std::string& name)>;

// Whether the game type code is the fifteen puzzle, the letter rows, the
// memory pairs or the picture puzzle.
bool IsObjectPuzzleType(int gameType);

// Checks the record's description (its path) for its game; main and element
// name the record in the location file.
TObjectPuzzleCheck CheckObjectPuzzle(const std::string& main, const std::string& element,
                                     const TGame& game, const TScriptLookup& scripts,
                                     const TObjectLookup& objects);
