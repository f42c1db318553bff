// The type codes of the moving games make their classes.
#include <gtest/gtest.h>

#include "MiniGameBench.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "minigames/BarnGate.h"
#include "minigames/DoorGarden.h"
#include "minigames/GameCard.h"
#include "minigames/Maze.h"
#include "minigames/MiniGameRegistry.h"

namespace {

// Checks that after RegisterMiniGames the type codes lead MakeGame to games of the expected
// classes.
class MovingRegistry : public MiniGameBench {};

TEST_F(MovingRegistry, TypeCodesMakeTheirGames) {
  RegisterMiniGames();
  // The cast gives null both for no game and for a game of another class, so either one fails the
  // check.
  EXPECT_NE(dynamic_cast<CBarnGate*>(MakeGame(GAME_BARN_GATE).get()), nullptr);
  EXPECT_NE(dynamic_cast<CGameCard*>(MakeGame(GAME_CARD).get()), nullptr);
  EXPECT_NE(dynamic_cast<CDoorGarden*>(MakeGame(GAME_DOOR_GARDEN).get()), nullptr);
  EXPECT_NE(dynamic_cast<CMaze*>(MakeGame(GAME_MAZE).get()), nullptr);
  ClearGameTypes();
}

}  // namespace
