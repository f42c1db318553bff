// The type codes of the fifteen puzzle, the letter rows word game and the
// memory pairs game make their classes.
#include <gtest/gtest.h>

#include "games/FieldBench.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "minigames/MemoryGame.h"
#include "minigames/MiniGameRegistry.h"
#include "minigames/ReadWords.h"
#include "minigames/Tag.h"

namespace {

class OtherBasesRegistry : public FieldBench {};

TEST_F(OtherBasesRegistry, TypeCodesMakeTheirGames) {
  RegisterMiniGames();
  EXPECT_NE(dynamic_cast<CTag*>(MakeGame(GAME_TAG).get()), nullptr);
  EXPECT_NE(dynamic_cast<CReadWords*>(MakeGame(GAME_READ_WORDS).get()), nullptr);
  EXPECT_NE(dynamic_cast<CMemoryGame*>(MakeGame(GAME_MEMORY_GAME).get()), nullptr);
  ClearGameTypes();
}

}  // namespace
