#include "minigames/MiniGameRegistry.h"

#include "games/GameRegistry.h"

// Each mini-game class adds its RegisterGameType line here; until one does,
// every code plays the placeholder game.
void RegisterMiniGames() {}
