/*
 * Keeps one maker per type code in a fixed array indexed by the code, and builds games from it.
 * The range test comes before every indexing.
 */
#include "games/GameRegistry.h"

#include <array>

#include "games/BaseGame.h"
#include "games/GameType.h"
#include "games/PlaceholderGame.h"

namespace {

// Main thread only, like the controller that makes the games.
std::array<GameMaker, kGameTypeCodeEnd>& Makers() {
  // Built on first use, so a registration running during static initialisation still finds it
  // constructed.
  static std::array<GameMaker, kGameTypeCodeEnd> makers;
  return makers;
}

}  // namespace

bool RegisterGameType(int typeCode, GameMaker make) {
  if (!IsGameTypeCode(typeCode)) return false;
  Makers()[size_t(typeCode)] = std::move(make);
  return true;
}

void ClearGameTypes() { Makers().fill(nullptr); }

std::unique_ptr<CBaseGame> MakeGame(int typeCode) {
  if (!IsGameTypeCode(typeCode)) return nullptr;
  // An empty std::function tests false, which leads to the placeholder.
  if (const GameMaker& make = Makers()[size_t(typeCode)]) return make(typeCode);
  return std::make_unique<CPlaceholderGame>(typeCode);
}
