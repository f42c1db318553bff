// The type codes of the turning games make their classes.
#include <gtest/gtest.h>

#include "MiniGameBench.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "minigames/BasRelief.h"
#include "minigames/Clock.h"
#include "minigames/DoorAdel.h"
#include "minigames/DoorPolice.h"
#include "minigames/GameBoxRotate.h"
#include "minigames/MiniGameRegistry.h"

namespace {

class TurningRegistry : public MiniGameBench {};

TEST_F(TurningRegistry, TypeCodesMakeTheirGames) {
  // The codes are registered before the first MakeGame, and cleared again at the end of the test.
  RegisterMiniGames();
  // dynamic_cast gives null both for an empty result and for a game of an unrelated class, so
  // either one fails the check. The temporary owner keeps the game alive until the statement ends.
  EXPECT_NE(dynamic_cast<CBasRelief*>(MakeGame(GAME_BAS_RELIEF).get()), nullptr);
  EXPECT_NE(dynamic_cast<CGameBoxRotate*>(MakeGame(GAME_BOX_ROTATE).get()), nullptr);
  EXPECT_NE(dynamic_cast<CClock*>(MakeGame(GAME_CLOCK).get()), nullptr);
  EXPECT_NE(dynamic_cast<CDoorAdel*>(MakeGame(GAME_DOOR_ADEL).get()), nullptr);
  EXPECT_NE(dynamic_cast<CDoorPolice*>(MakeGame(GAME_DOOR_POLICE).get()), nullptr);
  ClearGameTypes();
}

}  // namespace
