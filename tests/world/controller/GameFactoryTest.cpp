// The game factory over every code and the codes around them.
#include <gtest/gtest.h>

#include <set>

#include "games/BaseGame.h"
#include "games/PlaceholderGame.h"
#include "world/controller/GameController.h"

namespace {

// Asks the factory for a game for each code from -1 to 61 and for 1000, and checks that -1, 1, 61
// and 1000 give null while the others give a placeholder game that carries its code.
TEST(GameFactory, MakesANewRecordlessGameForEveryCodeButOne) {
  for (int code = -1; code <= 61; ++code) {
    SCOPED_TRACE(code);
    std::unique_ptr<CBaseGame> first = CGameController::CreateGame(code);
    if (code == -1 || code == 1 || code == 61) {
      EXPECT_EQ(first, nullptr);
      continue;
    }
    ASSERT_NE(first, nullptr);
    // The first game is still alive here, so the second cannot reuse its address and the pointer
    // comparison means something.
    std::unique_ptr<CBaseGame> second = CGameController::CreateGame(code);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->GetGameId(), second->GetGameId());
    auto* placeholder = dynamic_cast<CPlaceholderGame*>(first.get());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetGameType(), code);
    EXPECT_EQ(first->GetGameDesc(), nullptr);
    EXPECT_EQ(first->IsMatch3Game(), code == 14 || code == 51);
  }
  EXPECT_EQ(CGameController::CreateGame(1000), nullptr);
}

}  // namespace
