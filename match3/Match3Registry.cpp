/*
 * Installs the tile objects, then registers one factory per game type; each factory ignores its
 * int argument and returns a newly made game.
 */
#include "match3/Match3Registry.h"

#include <memory>

#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "match3/Match3Game.h"
#include "match3/Match3Mini.h"
#include "match3/Match3WorldObject.h"

void RegisterMatch3() {
  InstallMatch3WorldObjects();
  (void)RegisterGameType(GAME_MATCH3, [](int) { return std::make_unique<CMatch3>(); });
  (void)RegisterGameType(GAME_MATCH3_MINI, [](int) { return std::make_unique<CMatch3Mini>(); });
}
