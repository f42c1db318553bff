// The type codes of the games that slide pieces along tracks make their
// classes.
#include <gtest/gtest.h>

#include "MiniGameBench.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "minigames/HeightControlGame.h"
#include "minigames/Lift.h"
#include "minigames/MiniGameRegistry.h"
#include "minigames/Shield.h"
#include "minigames/StoneLines.h"
#include "minigames/Table.h"

namespace {

// Registers the mini-games, asks for a game by each of five type codes and checks the class of the
// object made. Registration comes before the first request and is cleared after the last.
class SlidingRegistry : public MiniGameBench {};

TEST_F(SlidingRegistry, TypeCodesMakeTheirGames) {
  RegisterMiniGames();
  // dynamic_cast gives null both for no game and for a game of another class, so one check covers
  // both.
  EXPECT_NE(dynamic_cast<CLift*>(MakeGame(GAME_LIFT).get()), nullptr);
  EXPECT_NE(dynamic_cast<CStoneLines*>(MakeGame(GAME_STONE_LINES).get()), nullptr);
  EXPECT_NE(dynamic_cast<CTable*>(MakeGame(GAME_TABLE).get()), nullptr);
  EXPECT_NE(dynamic_cast<CShield*>(MakeGame(GAME_SHIELD).get()), nullptr);
  EXPECT_NE(dynamic_cast<CHeightControlGame*>(MakeGame(GAME_HEIGHT_CONTROL_GAME).get()), nullptr);
  ClearGameTypes();
}

}  // namespace
