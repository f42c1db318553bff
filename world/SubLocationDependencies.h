// Conditions that open a sub-location: the texts of its enable_work_dependes
// parsed into one table per process, tested against the current profile;
// and the small lookups over the location record that the controller, the
// games and the map dialogs share.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "xml/GlobalMapAdvanced.h"
#include "xml/Location.h"

struct TGameProgress;
class CWorldObject;

enum EDependencyKind {
  DEPENDENCY_SUBLOC = 0,
  DEPENDENCY_GAME = 1,
  DEPENDENCY_SUB = 2,
  DEPENDENCY_WINDOW = 3,
  DEPENDENCY_FINISH_WINDOW = 4,
  DEPENDENCY_MIN_EMOTION = 5,
  DEPENDENCY_MAX_EMOTION = 6,
};
inline constexpr int kDependencyKindCount = 7;
// The kind names as the texts write them; the index is the kind.
extern const char* const g_DependencyKindNames[kDependencyKindCount];

// One parsed condition: for "game" and "sub" the texts before and after the
// first bar, else the whole value and nothing.
struct TDependencyCondition {
  std::string first;
  std::string second;
  bool operator==(const TDependencyCondition&) const = default;
};

// Sub-location number -> kind -> conditions in parsing order; rebuilt by
// each BuildSubLocationDependencies.
extern std::map<int, std::map<int, std::vector<TDependencyCondition>>> g_SubLocationDependencies;

// The text after the first colon at or after the first occurrence of key;
// empty for a null key, a key not in text, or no colon after it.
std::string FindKeyedValue(const char* key, const std::string& text);
// Splits a value as its kind wants; false (outputs untouched) for "game" or
// "sub" without a bar and for an unknown kind.
bool SplitDependencyText(int kind, const std::string& value, std::string& first,
                         std::string& second);
// Parses every dependency text of the location into g_SubLocationDependencies.
void BuildSubLocationDependencies(const TLocation& location);
// Tests one condition against the current profile; emotionOk becomes false
// only when an emotion bound fails.
bool CheckSubLocationCondition(int kind, const TDependencyCondition& condition, bool& emotionOk);
// False when the location has no such sub-location; else whether every
// stored condition of it holds.
bool AreSubLocationDependenciesMet(int subLocation, const TLocation& location, bool& emotionOk);

// Whether the record's game is the last game of that sub-location of the
// current location; false unless the record is marked locked or done.
bool IsLastGameOfSubLocation(int subLocation, const TGameProgress& progress);

// The global map's look by level (the global map dialog loads it).
extern TGlobalMapAdvanced g_GlobalMapLook;
// The level caption of the map and the level start: empty while a game other
// than a match-3 board is current.
std::u16string GetCurrentLevelTitle();

// The sub-games of that game of the current sub-location, or null.
std::vector<TSubGameDesc>* GetGameSubGames(int gameNumber);
// Whether a click on the object, in its current state, opens a sub-game of
// the current game (type and clk_object compared byte for byte).
bool IsSubGameTrigger(CWorldObject* object);
