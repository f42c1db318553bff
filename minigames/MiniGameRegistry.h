// The mini-game classes, each registered for its type code with the game
// registry once at start-up.
#pragma once

void RegisterMiniGames();
