// Restoring a mini-game's state text from the player's saved progress. Save
// files are outside input: the text's element nesting is bounded before it
// is parsed and the item count of every list before the record is read, so
// no text can exhaust the stack or hand a game an oversized list. Games still check
// counts and ranges against their own boards before applying a state.
// Saving uses WriteStateText (xml/StateText.h) unchanged.
#pragma once

#include <cstddef>

#include "xml/StateText.h"

// Deeper than any state record nests (a state's items are three levels
// below the root at most).
inline constexpr int kMaxStateNesting = 32;
// More items than any board or list of a mini-game holds.
inline constexpr std::size_t kMaxStateListItems = 4096;

// True when no element below root has more than maxItems child elements.
[[nodiscard]] bool StateListsWithin(const TiXmlElement& root, std::size_t maxItems);

// Replaces *state only when the whole text was read within the bounds;
// otherwise *state is left untouched and false returned.
template <class T>
[[nodiscard]] bool ReadMiniGameState(const char* text, T* state) {
  TiXmlDocument document;
  const TiXmlElement* root = ParseStateText(text, document, kMaxStateNesting);
  if (!root || !StateListsWithin(*root, kMaxStateListItems)) return false;
  T fresh{};
  if (!ReadFromElement(*root, &fresh)) return false;
  *state = std::move(fresh);
  return true;
}
